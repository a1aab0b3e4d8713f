#include "tools/musicgen/filter.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

void Svf::Set(double cutoffHz, double resonance) {
    double fc = Clamp(cutoffHz, 10.0, 0.45 * kSampleRateD);
    double res = Clamp(resonance, 0.0, 1.0);
    // Damping 2 (flat) down to 0.02 at full resonance: a Q of 50 rings loudly but decays.
    k_ = 2.0 - 1.98 * res;
    double g = std::tan(kPi * fc / kSampleRateD);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double Svf::Process(double in, FilterMode mode) {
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

void OnePole::Set(double cutoffHz) {
    double fc = Clamp(cutoffHz, 1.0, 0.45 * kSampleRateD);
    a_ = 1.0 - std::exp(-kTwoPi * fc / kSampleRateD);
}

}  // namespace musicgen
