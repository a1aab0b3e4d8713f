// Band-limited oscillators: PolyBLEP saw and pulse, PolyBLAMP triangle, table sine.
#pragma once

#include "tools/musicgen/dsp.h"

namespace musicgen {

enum class Wave { Sine, Triangle, Saw, Pulse, Noise };

// PolyBLEP and PolyBLAMP residuals: t is the phase in [0, 1), dt the increment.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

inline double PolyBlamp(double t, double dt) {
    if (t < dt) {
        double x = t / dt - 1.0;
        return -x * x * x / 3.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt + 1.0;
        return x * x * x / 3.0;
    }
    return 0.0;
}

// One oscillator: a phase in [0, 1) advanced by frequency / sample rate. Noise is not
// produced here (it has no phase); voices mix it in from their own Noise source.
class Oscillator {
public:
    void Reset(double phase);
    // Phase increment per sample (frequency / sample rate), clamped to 0 ... 0.45.
    void SetIncrement(double inc) { inc_ = inc > 0.0 ? (inc < 0.45 ? inc : 0.45) : 0.0; }
    // Pulse width, 0.05 ... 0.95 (0.5 is a square).
    void SetWidth(double width) { width_ = width < 0.05 ? 0.05 : (width > 0.95 ? 0.95 : width); }

    // One sample of the given wave in about [-1, 1], then advances.
    double Next(Wave wave) {
        switch (wave) {
            case Wave::Sine: return NextSine();
            case Wave::Triangle: return NextTriangle();
            case Wave::Saw: return NextSaw();
            case Wave::Pulse: return NextPulse();
            case Wave::Noise: break;
        }
        Advance();
        return 0.0;
    }
    double NextSine() {
        double v = SinePhase(phase_);
        Advance();
        return v;
    }
    double NextSaw() {
        double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, inc_);
        Advance();
        return v;
    }
    double NextPulse() {
        double t = phase_;
        // Minus the mean (2w - 1) so that narrow pulses carry no offset.
        double v = (t < width_ ? 1.0 : -1.0) + PolyBlep(t, inc_) - PolyBlep(Wrap(t + 1.0 - width_), inc_) -
                   (2.0 * width_ - 1.0);
        Advance();
        return v;
    }
    double NextTriangle() {
        double t = phase_;
        // Corners at phase 0 (slope turns from -4 to +4) and 0.5 (+4 to -4); each corner is
        // smoothed by a BLAMP scaled by the slope change per sample.
        double v = 4.0 * (t < 0.5 ? t : 1.0 - t) - 1.0;
        v += 4.0 * inc_ * (PolyBlamp(t, inc_) - PolyBlamp(Wrap(t + 0.5), inc_));
        Advance();
        return v;
    }

private:
    static double Wrap(double p) { return p >= 1.0 ? p - 1.0 : p; }
    void Advance() { phase_ = Wrap(phase_ + inc_); }

    double phase_ = 0.0;
    double inc_ = 0.0;
    double width_ = 0.5;
};

}  // namespace musicgen
