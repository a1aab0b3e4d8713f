// The data a piece is made of: tracks of notes with their instrument, mix settings and
// automation, and the master settings. Times are in beats (144 per minute).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/musicgen/drums.h"
#include "tools/musicgen/filter.h"
#include "tools/musicgen/voice.h"

namespace musicgen {

struct Note {
    double beat = 0.0;      // onset
    double length = 1.0;    // beats until the gate closes (shaped effects: their duration)
    double pitch = 60.0;    // MIDI note (synth tracks); ignored by drums
    double velocity = 1.0;  // 0 ... 1
    DrumKind drum = DrumKind::Kick;  // drum tracks: which sound
    double tune = 0.0;      // drum tracks: semitones
};

// Piecewise-linear curve over beats; before the first point and after the last it holds.
struct Lane {
    std::vector<std::pair<double, double>> points;  // (beat, value), beats ascending
    double fallback = 0.0;                          // value when there are no points
    double At(double beat) const;
};

struct Track {
    std::string name;
    bool drums = false;       // notes are DrumVoices, else SynthVoices of `patch`
    Patch patch{};
    double volumeDb = 0.0;
    double pan = 0.0;         // -1 left ... 1 right
    double delaySend = 0.0;   // 0 ... 1
    double reverbSend = 0.0;  // 0 ... 1
    bool chorus = false;
    double duck = 0.0;        // 0 ... 1: how far the kick pushes this track down
    bool sidechain = false;   // its onsets drive the ducking of the other tracks
    bool mono = false;        // a new note chokes the sounding ones (bass and lead lines)
    std::vector<EqBand> eq;   // the track's own tone, before its volume and sends
    bool overBus = false;     // joins the mix after the bus compressor, so hits keep their edge
    Lane gain{{}, 1.0};       // volume automation, linear factor
    Lane cutoff{{}, 0.0};     // filter automation, octaves
    std::vector<Note> notes;
};

struct Song {
    std::vector<Track> tracks;
    Lane master{{}, 1.0};     // master volume automation (fades), linear factor
    double masterGainDb = 0.0;
    std::vector<EqBand> masterEq;   // tone of the whole mix, before the bus compressor
    double sideGain = 1.0;       // the stereo difference above 250 Hz, scaled (width)
    int64_t offsetSamples = 0;   // where beat 0 falls
    int64_t lengthSamples = 0;   // total length of the rendering
    double delayBeats = 0.75;    // echo time
    double reverbDecay = 3.5;    // seconds
    // The harmony the bass line is written over: each bar's intended bass root (bar index,
    // MIDI pitch), so that a listener's meter can tell the root from the rest of the low end.
    std::vector<std::pair<int, double>> bassRoots;
};

// Sample position of a beat in a song (rounded to the nearest sample).
int64_t BeatToSample(const Song& song, double beat);
// Beat at a time in seconds: for effects placed on the picture's clock rather than the bar's.
double SecondsToBeat(const Song& song, double seconds);

}  // namespace musicgen
