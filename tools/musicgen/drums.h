// Synthesised percussion and effect sounds: every one built from sines, noise and filters,
// shaped by the note's velocity, tuning and (for risers and swells) its length.
#pragma once

#include <array>
#include <cstdint>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/filter.h"
#include "tools/musicgen/voice.h"

namespace musicgen {

enum class DrumKind {
    Kick,        // sine with a falling pitch envelope and a click
    Snare,       // two tuned sines and band-passed noise
    ClosedHat,   // six detuned square waves and noise, high-passed, short
    OpenHat,     // the same, long; a closed hat chokes it
    Crash,       // metallic noise with a long tail
    Tom,         // kick-like sine, tuned by the note
    Impact,      // deep boom with a noise burst, for flashes and hits
    Riser,       // noise through a resonant band-pass sweeping up over the note's length
    Swell,       // reversed-cymbal-like noise swelling to the end of the note
    Whoosh,      // noise sweep up and back down over the note's length
    Flicker,     // buzzing noise chopped at 32 Hz under a sine envelope over the length
    Shaker,      // short high noise tick
};

class DrumVoice final : public Voice {
public:
    // lengthSamples: the note's length, used by the shaped sounds (Riser, Swell, Whoosh,
    // Flicker); tune: semitones relative to the sound's own pitch.
    DrumVoice(DrumKind kind, double velocity, double tune, int64_t lengthSamples, uint32_t seed);
    void Render(double* left, double* right, int n, double cutoffOctaves) override;
    void NoteOff() override {}
    void Choke() override;
    bool Done() const override { return done_; }
    DrumKind kind() const { return kind_; }

private:
    double Sample();

    DrumKind kind_;
    double velocity_;
    double tune_;          // frequency ratio from the tuning
    int64_t length_;       // samples (shaped sounds)
    int64_t age_ = 0;
    int64_t maxAge_;       // hard end of the sound
    bool done_ = false;
    Noise noise_;
    double phase_ = 0.0;              // main sine phase
    std::array<double, 6> metal_{};   // square-wave phases of the metallic sounds
    double ampTone_ = 1.0, ampNoise_ = 1.0, ampClick_ = 1.0, pitchEnv_ = 1.0;
    double coefTone_ = 0.0, coefNoise_ = 0.0, coefClick_ = 0.0, coefPitch_ = 0.0;
    double fade_ = 1.0;               // choke fade
    double fadeCoef_ = 1.0;
    Svf svf_;
    Svf svf2_;
    OnePole hp_;
};

}  // namespace musicgen
