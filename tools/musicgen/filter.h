// Filters: a state-variable filter (trapezoidal, zero-delay feedback) that stays stable at
// any cutoff and resonance, and one-pole low/high-pass sections for tone shaping.
#pragma once

namespace musicgen {

enum class FilterMode { LowPass, BandPass, HighPass, Notch };

class Svf {
public:
    // cutoff in Hz (clamped to 10 Hz ... 0.45 x sample rate); resonance 0 ... 1, where 1 is
    // the edge of self-oscillation (damping never reaches zero, so the filter stays stable).
    void Set(double cutoffHz, double resonance);
    double Process(double in, FilterMode mode) {
        double v3 = in - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (mode) {
            case FilterMode::LowPass: return v2;
            case FilterMode::BandPass: return v1;
            case FilterMode::HighPass: return in - k_ * v1 - v2;
            case FilterMode::Notch: return in - k_ * v1;
        }
        return v2;
    }
    void Reset() { ic1_ = ic2_ = 0.0; }

private:
    double k_ = 2.0;                     // damping: 2 is no resonance
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0;  // solved coefficients of the two integrators
    double ic1_ = 0.0, ic2_ = 0.0;       // integrator states
};

// One-pole low-pass (and its complementary high-pass) smoothing at a fixed corner.
class OnePole {
public:
    void Set(double cutoffHz);
    double LowPass(double in) { z_ += a_ * (in - z_); return z_; }
    double HighPass(double in) { return in - LowPass(in); }
    void Reset() { z_ = 0.0; }

private:
    double a_ = 1.0;
    double z_ = 0.0;
};

// One band of equalisation (RBJ biquads): a bell around `hz` or a shelf above it, `db` of
// gain, `q` the bell's sharpness (shelves use a slope of 1).
enum class EqShape { Bell, HighShelf };

struct EqBand {
    EqShape shape = EqShape::Bell;
    double hz = 1000.0;
    double db = 0.0;
    double q = 1.0;
};

class Biquad {
public:
    void Set(const EqBand& band);
    double Process(double in) {
        double out = b0_ * in + z1_;
        z1_ = b1_ * in - a1_ * out + z2_;
        z2_ = b2_ * in - a2_ * out;
        return out;
    }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;  // normalised by a0
    double z1_ = 0.0, z2_ = 0.0;                                  // transposed direct form II
};

}  // namespace musicgen
