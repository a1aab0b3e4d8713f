#include "tools/musicgen/instruments.h"

namespace musicgen {

namespace {

// Covers what the drum tracks share; the echo send and the flags keep their Track defaults unless
// MakeInstruments sets them afterwards.
Track DrumTrack(const char* name, double volumeDb, double pan, double reverb) {
    Track t;
    t.name = name;
    t.drums = true;
    t.volumeDb = volumeDb;
    t.pan = pan;
    t.reverbSend = reverb;
    return t;
}

Patch DronePatch() {
    Patch p;
    // One voice on the note, so the low D holds steady; the octave above shimmers (a slow
    // two-voice chorus), where a detuned unison on the note would throb.
    p.osc[0] = {Wave::Saw, 0.8, 0.0, 0.5, 1, 0.0, 0.0};
    p.osc[1] = {Wave::Saw, 0.5, 12.0, 0.5, 2, 5.0, 0.8};
    p.cutoff = 240.0;
    p.resonance = 0.25;
    p.lfoRate = 0.07;
    p.lfoToFilter = 0.8;
    p.amp = {3.0, 1.0, 1.0, 4.0};
    return p;
}

Patch PadPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.7, 0.0, 0.5, 5, 22.0, 1.0};
    p.osc[1] = {Wave::Triangle, 0.45, 12.0, 0.5, 2, 8.0, 0.5};
    p.cutoff = 1100.0;
    p.resonance = 0.15;
    p.keyTrack = 0.3;
    p.filterEnv = 0.7;
    p.filter = {2.0, 3.0, 0.4, 2.5};
    p.lfoRate = 0.11;
    p.lfoToFilter = 0.35;
    p.amp = {1.2, 2.0, 0.85, 2.5};
    return p;
}

Patch StringsPatch() {
    Patch p;
    p.osc[0] = {Wave::Pulse, 0.7, 0.0, 0.35, 3, 12.0, 1.0};
    p.osc[1] = {Wave::Saw, 0.4, 0.0, 0.5, 2, 6.0, 0.4};
    p.cutoff = 2200.0;
    p.resonance = 0.1;
    p.keyTrack = 0.4;
    p.lfoRate = 0.3;
    p.lfoToWidth = 0.15;
    p.vibratoDepth = 0.06;
    p.vibratoRate = 4.8;
    p.vibratoDelay = 0.5;
    p.amp = {0.8, 1.5, 0.9, 1.6};
    return p;
}

Patch BassPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.6, 0.0, 0.5, 1, 0.0, 0.0};
    // The sine doubles the saw at the same pitch and keeps the fundamental solid while the low
    // cutoff moves.
    p.osc[1] = {Wave::Sine, 0.75, 0.0, 0.5, 1, 0.0, 0.0};
    p.cutoff = 300.0;
    p.resonance = 0.35;
    p.keyTrack = 0.5;
    p.filterEnv = 2.2;
    p.velToFilter = 0.5;
    // An attack of 0 opens the filter at once, and the short decay closes it again: this is the
    // pluck at the front of each bass note.
    p.filter = {0.0, 0.18, 0.2, 0.1};
    p.amp = {0.003, 0.3, 0.8, 0.08};
    p.drive = 1.5;
    return p;
}

Patch ArpPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.7, 0.0, 0.5, 1, 0.0, 0.0};
    // The extra 0.02 semitones above the octave keep this pulse from locking to the saw's second
    // harmonic; near 880 Hz the two beat about once a second.
    p.osc[1] = {Wave::Pulse, 0.35, 12.02, 0.3, 1, 0.0, 0.0};
    p.cutoff = 650.0;
    p.resonance = 0.5;
    p.keyTrack = 0.3;
    p.filterEnv = 3.0;
    p.velToFilter = 0.6;
    p.filter = {0.0, 0.14, 0.0, 0.1};
    // With a sustain of 0 the note dies away by itself. A 60 dB fall takes 0.35 s, so the -100 dB
    // cutoff of the envelope comes after about 0.58 s, and a longer gate adds nothing.
    p.amp = {0.002, 0.35, 0.0, 0.15};
    return p;
}

Patch LeadPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.7, 0.0, 0.5, 3, 10.0, 0.8};
    p.osc[1] = {Wave::Pulse, 0.4, 0.0, 0.5, 1, 0.0, 0.0};
    p.cutoff = 1700.0;
    p.resonance = 0.25;
    p.keyTrack = 0.5;
    p.filterEnv = 1.2;
    p.filter = {0.01, 0.4, 0.3, 0.4};
    p.amp = {0.015, 0.5, 0.8, 0.35};
    p.vibratoDepth = 0.18;
    p.vibratoRate = 5.2;
    p.vibratoDelay = 0.25;
    p.velToGain = 1.0;  // accents and phrase ends audible
    return p;
}

Patch BellPatch() {
    Patch p;
    // A sine with a partial three times higher (a twelfth, 19.02 semitones): a struck bar
    // tuned like an organ's quint, in tune with the band. The partial is strong (a little
    // under the fundamental, which leaves the opening's 2.5 kHz clear) so that the
    // bell rings in the presence range rather than only on its fundamental, which for most
    // motifs lies in the crowded 600 Hz region.
    p.osc[0] = {Wave::Sine, 0.6, 0.0, 0.5, 1, 0.0, 0.0};
    p.osc[1] = {Wave::Sine, 0.27, 19.0196, 0.5, 1, 0.0, 0.0};
    p.cutoff = 9000.0;
    p.amp = {0.002, 2.4, 0.0, 1.5};
    return p;
}

Patch StabPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.7, 0.0, 0.5, 4, 18.0, 1.0};
    p.osc[1] = {Wave::Saw, 0.5, -12.0, 0.5, 1, 0.0, 0.0};
    p.cutoff = 800.0;
    p.resonance = 0.2;
    p.filterEnv = 2.5;
    p.velToFilter = 1.0;
    p.filter = {0.0, 0.35, 0.1, 0.5};
    p.amp = {0.004, 0.9, 0.25, 0.6};
    return p;
}

Patch FlutePatch() {
    Patch p;
    // A little saw over the triangle gives the upper harmonics a real flute has; without
    // them the line is a bare fundamental around 600 Hz.
    p.osc[0] = {Wave::Triangle, 0.7, 0.0, 0.5, 2, 6.0, 0.2};
    p.osc[1] = {Wave::Saw, 0.22, 0.0, 0.5, 1, 0.0, 0.0};
    p.noise = 0.05;  // breath
    p.cutoff = 2600.0;
    p.keyTrack = 0.5;
    p.amp = {0.08, 0.4, 0.85, 0.5};
    p.vibratoDepth = 0.15;
    p.vibratoRate = 5.0;
    p.vibratoDelay = 0.3;
    p.velToGain = 1.0;
    return p;
}

Patch BrassPatch() {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.7, 0.0, 0.5, 5, 16.0, 1.0};
    p.osc[1] = {Wave::Pulse, 0.2, 12.0, 0.4, 1, 0.0, 0.0};
    p.cutoff = 1500.0;
    p.resonance = 0.2;
    p.keyTrack = 0.6;
    p.filterEnv = 1.6;
    p.velToFilter = 0.5;
    p.filter = {0.04, 0.5, 0.45, 0.4};  // the brassy opening of each note
    p.amp = {0.02, 0.4, 0.85, 0.35};
    p.vibratoDepth = 0.14;
    p.vibratoRate = 5.4;
    p.vibratoDelay = 0.35;
    p.drive = 1.2;
    p.velToGain = 1.0;
    return p;
}

Patch SubPatch() {
    Patch p;
    // A pure sine, held: the bass line's root as one steady pitch, where the line's own
    // notes (each with its attack, its decay and a choke) smear it over the band.
    p.osc[0] = {Wave::Sine, 1.0, 0.0, 0.5, 1, 0.0, 0.0};
    p.osc[1] = {Wave::Sine, 0.0, 0.0, 0.5, 1, 0.0, 0.0};
    p.cutoff = 2000.0;
    p.amp = {0.02, 0.2, 1.0, 0.12};
    return p;
}

// The last three numbers in the calls below are echo send, hall send and ducking, in that order;
// being plain doubles, they can be swapped without a compiler error.
Track SynthTrack(const char* name, const Patch& patch, double volumeDb, double pan, double delay, double reverb,
                 double duck) {
    Track t;
    t.name = name;
    t.patch = patch;
    t.volumeDb = volumeDb;
    t.pan = pan;
    t.delaySend = delay;
    t.reverbSend = reverb;
    t.duck = duck;
    return t;
}

}  // namespace

std::vector<Track> MakeInstruments() {
    std::vector<Track> t(kInstrumentCount);
    t[kKick] = DrumTrack("kick", -4.0, 0.0, 0.03);
    t[kKick].sidechain = true;
    // The bass owns 60-120 Hz: the kick keeps its body below and its click above.
    t[kKick].eq = {{EqShape::Bell, 90.0, -6.0, 0.9}};
    t[kSnare] = DrumTrack("snare", 0.0, 0.05, 0.18);
    t[kHats] = DrumTrack("hats", 2.0, 0.5, 0.05);
    t[kHats].eq = {{EqShape::HighShelf, 9000.0, -2.5, 1.0}};  // less hiss above 10 kHz
    t[kToms] = DrumTrack("toms", -5.5, -0.4, 0.2);
    t[kCymbals] = DrumTrack("cymbals", -5.0, 0.0, 0.3);
    t[kCymbals].overBus = true;  // crashes and impacts mark the picture's hits: never squeezed
    t[kEffects] = DrumTrack("effects", -11.0, 0.0, 0.35);
    t[kEffects].delaySend = 0.15;
    t[kDrone] = SynthTrack("drone", DronePatch(), -20.0, 0.0, 0.0, 0.3, 0.3);
    // Drone and bass both sit on D and A: together they boom around 80 Hz.
    const EqBand lessBoom{EqShape::Bell, 80.0, -2.0, 1.4};
    // Drone, pads and bass fill 150-300 Hz, where the mix grows thick and covers the melodies.
    const EqBand lessBody{EqShape::Bell, 200.0, -2.5, 0.9};
    t[kDrone].eq = {lessBoom, lessBody};
    t[kPad] = SynthTrack("pad", PadPatch(), -17.5, 0.0, 0.05, 0.45, 0.3);
    t[kPad].chorus = true;
    t[kPad].eq = {lessBody};
    t[kStrings] = SynthTrack("strings", StringsPatch(), -20.0, 0.0, 0.0, 0.5, 0.2);
    t[kStrings].chorus = true;
    // The strings' lower voices and the pads' overlap at 150-400 Hz, where the quiet scenes
    // grow thick.
    t[kStrings].eq = {{EqShape::Bell, 260.0, -3.0, 0.9}};
    t[kBass] = SynthTrack("bass", BassPatch(), -5.0, 0.0, 0.0, 0.03, 0.2);
    t[kBass].mono = true;
    t[kBass].eq = {lessBoom, lessBody};
    t[kArp] = SynthTrack("arp", ArpPatch(), -7.5, -0.6, 0.4, 0.25, 0.3);
    t[kLead] = SynthTrack("lead", LeadPatch(), -3.0, 0.05, 0.28, 0.3, 0.1);
    t[kLead].mono = true;
    // Its fundamentals lie on the mix's crowded 600 Hz: a little less there, more of its
    // harmonics at 1.3 and 3 kHz, where it speaks over the pads (and fills the 2-4 kHz
    // presence) rather than only growing louder.
    t[kLead].eq = {{EqShape::Bell, 650.0, -2.5, 1.0}, {EqShape::Bell, 1300.0, 1.5, 1.0}, {EqShape::Bell, 3000.0, 1.5, 1.0}};
    t[kBell] = SynthTrack("bell", BellPatch(), -9.0, 0.1, 0.3, 0.5, 0.0);
    t[kStab] = SynthTrack("stab", StabPatch(), -10.0, 0.0, 0.1, 0.4, 0.0);
    t[kStab].eq = {{EqShape::Bell, 220.0, -3.0, 1.0}};  // its octave below is weight, not edge
    t[kFlute] = SynthTrack("flute", FlutePatch(), -1.8, -0.25, 0.3, 0.45, 0.1);
    t[kFlute].mono = true;
    // Its fundamentals crowd 550-700 Hz, where the pads already sit: a little less there, a
    // little more of the octave above, where it breathes.
    t[kFlute].eq = {{EqShape::Bell, 650.0, -2.5, 1.0}, {EqShape::Bell, 2000.0, 1.5, 1.0}};
    t[kBrass] = SynthTrack("brass", BrassPatch(), -6.5, -0.05, 0.12, 0.3, 0.1);
    t[kBrass].mono = true;
    // Its formant, and the top of its fundamentals, stick out of the climax.
    t[kBrass].eq = {{EqShape::Bell, 2000.0, -3.0, 1.2}, {EqShape::Bell, 1000.0, -1.0, 1.4}};
    t[kSub] = SynthTrack("sub", SubPatch(), -23.0, 0.0, 0.0, 0.0, 0.1);
    t[kSub].mono = true;
    return t;
}

}  // namespace musicgen
