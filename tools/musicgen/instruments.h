// The band: every track of the piece with its sound (patch or drum kit) and its place in
// the mix (volume, pan, echo and hall sends, chorus, ducking under the kick).
#pragma once

#include <vector>

#include "tools/musicgen/song.h"

namespace musicgen {

// Track indices, in mixing order.
enum Instrument : int {
    kKick,     // kick drum; its onsets duck the tonal tracks
    kSnare,    // snare
    kHats,     // closed and open hats, shaker
    kToms,     // toms
    kCymbals,  // crashes and impacts
    kEffects,  // risers, swells, whooshes, flickers
    kDrone,    // low saw drone
    kPad,      // wide saw pad
    kStrings,  // softer pulse-wave ensemble
    kBass,     // bass line
    kArp,      // plucked arpeggio
    kLead,     // the lead voice with the main theme
    kBell,     // bells for motifs and sparkles
    kStab,     // brass-like chord stabs on the cues
    kFlute,    // soft breathy lead for the quiet themes
    kBrass,    // the climax's own lead: bright, wide and brassy
    kSub,      // a sine holding each bar's root in 60-120 Hz under a moving bass line
    kInstrumentCount
};

// All tracks, empty of notes, in the order of Instrument.
std::vector<Track> MakeInstruments();

}  // namespace musicgen
