#include "tools/musicgen/voice.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

namespace {
// Cutoff, vibrato and pulse width move at a control rate of 48000 / 32 = 1500 Hz: smooth to
// the ear and 32 times cheaper than per-sample tangent and power evaluations.
constexpr int kControlPeriod = 32;
}  // namespace

SynthVoice::SynthVoice(const Patch& patch, double note, double velocity, uint32_t seed)
    : patch_(patch), note_(note), velocity_(velocity), noise_(seed * 2654435761u + 12345u) {
    Noise phases(seed * 40503u + 977u);
    for (int o = 0; o < 2; ++o) {
        const OscSpec& spec = patch.osc[o];
        if (spec.level <= 0.0) continue;
        int count = spec.unison < 1 ? 1 : (spec.unison > kMaxUnison ? kMaxUnison : spec.unison);
        double norm = spec.level / std::sqrt(static_cast<double>(count));
        for (int i = 0; i < count; ++i) {
            // Copies spread evenly over [-1, 1] for detune and stereo position.
            double pos = count > 1 ? (2.0 * i / (count - 1) - 1.0) : 0.0;
            double cents = pos * spec.spread * 0.5;
            Copy& c = copies_[o][i];
            c.baseInc = MidiToHz(note + spec.semitones + cents / 100.0) / kSampleRateD;
            double pan = pos * spec.stereo;  // -1 left ... 1 right, constant power
            c.gainL = norm * std::sqrt(0.5 * (1.0 - pan));
            c.gainR = norm * std::sqrt(0.5 * (1.0 + pan));
            c.osc.Reset(count > 1 ? 0.5 * (phases.Next() + 1.0) : 0.0);
        }
    }
    pitchEnvCoef_ = DecayCoef(patch.pitchEnvTime);
    amp_.Start(patch.amp);
    fenv_.Start(patch.filter);
}

void SynthVoice::NoteOff() {
    amp_.Release();
    fenv_.Release();
}

void SynthVoice::UpdateControls(double cutoffOctaves) {
    const Patch& p = patch_;
    double seconds = static_cast<double>(age_) / kSampleRateD;
    double lfo = p.lfoRate > 0.0 ? SinePhase(lfoPhase_) : 0.0;
    lfoPhase_ += p.lfoRate * kControlPeriod / kSampleRateD;
    lfoPhase_ -= std::floor(lfoPhase_);

    double octaves = cutoffOctaves + p.keyTrack * (note_ - 60.0) / 12.0 + p.filterEnv * fenv_.level() +
                     p.velToFilter * velocity_ + p.lfoToFilter * lfo;
    double cutoff = p.cutoff * std::pow(2.0, octaves);
    filterL_.Set(cutoff, p.resonance);
    filterR_.Set(cutoff, p.resonance);

    double semis = p.pitchEnv * pitchEnvLevel_;
    if (p.vibratoDepth > 0.0) {
        double fade = p.vibratoDelay > 0.0 ? Clamp((seconds - p.vibratoDelay) / p.vibratoDelay, 0.0, 1.0) : 1.0;
        semis += p.vibratoDepth * fade * SinePhase(seconds * p.vibratoRate);
    }
    double ratio = semis != 0.0 ? std::pow(2.0, semis / 12.0) : 1.0;
    for (int o = 0; o < 2; ++o) {
        for (Copy& c : copies_[o]) {
            if (c.baseInc <= 0.0) continue;
            double inc = c.baseInc * ratio;
            c.osc.SetIncrement(inc < 0.45 ? inc : 0.45);
        }
    }
    width_ = Clamp(patch_.osc[0].width + p.lfoToWidth * lfo, 0.05, 0.95);
}

void SynthVoice::Render(double* left, double* right, int n, double cutoffOctaves) {
    const Patch& p = patch_;
    double gain = p.gain * (0.35 + 0.65 * velocity_);
    for (int s = 0; s < n; ++s) {
        if (amp_.Done()) return;
        if (controlCountdown_ <= 0) {
            UpdateControls(cutoffOctaves);
            controlCountdown_ = kControlPeriod;
        }
        --controlCountdown_;
        double l = 0.0, r = 0.0;
        for (int o = 0; o < 2; ++o) {
            Wave w = p.osc[o].wave;
            for (Copy& c : copies_[o]) {
                if (c.baseInc <= 0.0) break;
                if (w == Wave::Pulse) c.osc.SetWidth(o == 0 ? width_ : p.osc[o].width);
                double v = c.osc.Next(w);
                l += v * c.gainL;
                r += v * c.gainR;
            }
        }
        if (p.noise > 0.0) {
            double nz = p.noise * noise_.Next();
            l += nz;
            r += nz;
        }
        if (p.drive > 0.0) {
            l = SoftClip(l * p.drive);
            r = SoftClip(r * p.drive);
        }
        l = filterL_.Process(l, p.filterMode);
        r = filterR_.Process(r, p.filterMode);
        double a = amp_.Next() * gain;
        fenv_.Next();
        pitchEnvLevel_ *= pitchEnvCoef_;
        ++age_;
        left[s] += l * a;
        right[s] += r * a;
    }
}

}  // namespace musicgen
