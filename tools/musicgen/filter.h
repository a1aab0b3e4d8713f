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

}  // namespace musicgen
