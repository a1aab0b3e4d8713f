// The score's text notation: pitch names, melodies and drum patterns, turned into notes.
#pragma once

#include <string_view>
#include <vector>

#include "tools/musicgen/song.h"

namespace musicgen {

// "C4" = 60, "A4" = 69, "F#3", "Bb2", "Eb5"; returns -1 for anything else.
double ParsePitch(std::string_view name);

// Splits on spaces.
std::vector<std::string_view> Words(std::string_view text);

// Melody: "A4:6 D5:2 F5:4 r:4", durations in sixteenths, "r" a rest. The gate is the
// fraction of each duration the note is held (legato lines slightly above 1).
// Returns the number of beats the line lasts. Malformed words are skipped as rests of
// their duration (or of nothing).
double AddMelody(Track& track, double beat, std::string_view melody, double velocity, double gate);

// Drum pattern: one character per sixteenth, repeated to fill `bars` bars from `bar`:
// 'X' accent, 'x' normal, 'g' ghost, anything else silence. Every hit is `kind`.
void AddPattern(Track& track, int bar, int bars, std::string_view pattern, DrumKind kind, double velocity);

// Hat pattern: 'x'/'X' closed (normal/accent), 'o' open, 's' shaker, else silence.
void AddHats(Track& track, int bar, int bars, std::string_view pattern, double velocity);

// One drum or effect hit; length (beats) shapes risers, swells, whooshes and flickers.
void AddHit(Track& track, double beat, DrumKind kind, double velocity, double length = 1.0, double tune = 0.0);

// Chord: every pitch of "D3 A3 F4" sounding together for `beats`.
void AddChord(Track& track, double beat, double beats, std::string_view voicing, double velocity);

}  // namespace musicgen
