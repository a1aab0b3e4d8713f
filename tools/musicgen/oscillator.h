// Band-limited oscillators: PolyBLEP saw and pulse, PolyBLAMP triangle, table sine.
#pragma once

namespace musicgen {

enum class Wave { Sine, Triangle, Saw, Pulse, Noise };

// One oscillator: a phase in [0, 1) advanced by frequency / sample rate. Noise is not
// produced here (it has no phase); voices mix it in from their own Noise source.
class Oscillator {
public:
    void Reset(double phase);
    // Phase increment per sample (frequency / sample rate), kept below 0.5 by the caller.
    void SetIncrement(double inc) { inc_ = inc; }
    // Pulse width, 0.05 ... 0.95 (0.5 is a square).
    void SetWidth(double width) { width_ = width < 0.05 ? 0.05 : (width > 0.95 ? 0.95 : width); }
    // One sample of the given wave in [-1, 1] (before band-limiting ripple), then advances.
    double Next(Wave wave);

private:
    double phase_ = 0.0;
    double inc_ = 0.0;
    double width_ = 0.5;
};

// PolyBLEP and PolyBLAMP residuals: t is the phase in [0, 1), dt the increment.
double PolyBlep(double t, double dt);
double PolyBlamp(double t, double dt);

}  // namespace musicgen
