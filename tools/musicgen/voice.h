// Voices: one sounding note of an instrument. The synthesiser voice (oscillators, noise,
// filter, envelopes, LFO, vibrato) and its patch; drum voices live in drums.h.
#pragma once

#include <array>
#include <cstdint>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/envelope.h"
#include "tools/musicgen/filter.h"
#include "tools/musicgen/oscillator.h"

namespace musicgen {

// A sounding note. The renderer calls Render for consecutive spans, NoteOff once when the
// note's length has passed, and drops the voice once Done.
class Voice {
public:
    virtual ~Voice() = default;
    // Adds n samples to left/right. cutoffOctaves shifts the filter of the whole track.
    virtual void Render(double* left, double* right, int n, double cutoffOctaves) = 0;
    virtual void NoteOff() = 0;
    virtual bool Done() const = 0;
    // A newer note cut this one short (open hat closed by a closed hat, monophonic lines).
    virtual void Choke() { NoteOff(); }
};

// ---- synthesiser patch ------------------------------------------------------------------
constexpr int kMaxUnison = 8;

struct OscSettings {
    Wave wave = Wave::Saw;
    double level = 0.0;      // 0 switches the oscillator off
    double semitones = 0.0;  // offset from the note, fractions allowed (bell partials)
    double width = 0.5;      // pulse width
    int unison = 1;          // 1 ... kMaxUnison copies
    double spread = 0.0;     // cents between the outermost unison copies
    double stereo = 0.0;     // 0: copies in the centre, 1: outermost copies hard left/right
};

struct Patch {
    std::array<OscSettings, 2> osc{};
    double noise = 0.0;             // white noise level
    FilterMode filterMode = FilterMode::LowPass;
    double cutoff = 18000.0;        // Hz at note 60, velocity 0, envelope 0
    double resonance = 0.0;         // 0 ... 1
    double keyTrack = 0.0;          // octaves of cutoff per octave of pitch above note 60
    double filterEnv = 0.0;         // octaves added at full filter envelope
    double velToFilter = 0.0;       // octaves added at velocity 1
    AdsrSettings amp{};
    AdsrSettings filter{};
    double lfoRate = 0.0;           // Hz
    double lfoToFilter = 0.0;       // octaves of cutoff swing
    double lfoToWidth = 0.0;        // pulse-width swing
    double vibratoRate = 5.5;       // Hz
    double vibratoDepth = 0.0;      // semitones
    double vibratoDelay = 0.3;      // seconds before the vibrato fades in (over the same time)
    double pitchEnv = 0.0;          // semitones added at the onset, decaying
    double pitchEnvTime = 0.05;     // seconds for that offset to fall by 60 dB
    double drive = 0.0;             // > 0: gain into the saturator before the filter
    double velToGain = 0.65;        // share of the level that follows the velocity
    double gain = 1.0;
};

// ---- synthesiser voice ------------------------------------------------------------------
class SynthVoice final : public Voice {
public:
    // seed makes the unison start phases and the noise of each note different but fixed.
    SynthVoice(const Patch& patch, double note, double velocity, uint32_t seed);
    void Render(double* left, double* right, int n, double cutoffOctaves) override;
    void NoteOff() override;
    bool Done() const override { return amp_.Done(); }

private:
    void UpdateControls(double cutoffOctaves);

    const Patch& patch_;
    double note_;
    double velocity_;
    Noise noise_;
    struct Copy {
        Oscillator osc;
        double baseInc = 0.0;  // phase increment without vibrato or pitch envelope
        double gainL = 0.0, gainR = 0.0;
    };
    std::array<std::array<Copy, kMaxUnison>, 2> copies_{};
    Svf filterL_, filterR_;
    Adsr amp_, fenv_;
    double lfoPhase_ = 0.0;
    double pitchEnvLevel_ = 1.0;
    double pitchEnvCoef_ = 0.0;
    int64_t age_ = 0;           // samples since the onset
    int controlCountdown_ = 0;  // samples until the next control update
    double width_ = 0.5;
    bool stereo_ = false;       // some copy is off centre: both channels are computed
};

}  // namespace musicgen
