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

void OnePole::Set(double cutoffHz) {
    double fc = Clamp(cutoffHz, 1.0, 0.45 * kSampleRateD);
    a_ = 1.0 - std::exp(-kTwoPi * fc / kSampleRateD);
}

}  // namespace musicgen
