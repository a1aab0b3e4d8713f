/*
 * Computes filter coefficients from musical settings, leaving the per-sample work to the inline
 * Process methods. The Set methods never touch the filter memory, so a sounding filter can be
 * retuned without being reset.
 */
#include "tools/musicgen/filter.h"

#include <cmath>

#include "core/exp_log.h"
#include "core/trig.h"
#include "tools/musicgen/dsp.h"

namespace musicgen {

void Svf::Set(double cutoffHz, double resonance) {
    double fc = Clamp(cutoffHz, 10.0, 0.45 * kSampleRateD);
    double res = Clamp(resonance, 0.0, 1.0);
    // Damping 2 (flat) down to 0.02 at full resonance: a Q of 50 rings loudly but decays.
    k_ = 2.0 - 1.98 * res;
    // The tangent makes the digital cutoff land exactly on fc; the clamp keeps its angle at or
    // below 0.45 pi, short of the pole at pi / 2.
    double g = Tan(kPi * fc / kSampleRateD);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void OnePole::Set(double cutoffHz) {
    double fc = Clamp(cutoffHz, 1.0, 0.45 * kSampleRateD);
    a_ = 1.0 - Exp(-kTwoPi * fc / kSampleRateD);
}

void Biquad::Set(const EqBand& band) {
    // Half the decibels, because the full gain works out as a * a: for 6 dB, a is about 1.413 and
    // its square about 1.995.
    double a = DbToGain(band.db / 2.0);
    double w = kTwoPi * Clamp(band.hz, 10.0, 0.45 * kSampleRateD) / kSampleRateD;
    double cw = Cos(w), sw = Sin(w);
    double b0, b1, b2, a0, a1, a2;
    if (band.shape == EqShape::Bell) {
        double alpha = sw / (2.0 * band.q);
        b0 = 1.0 + alpha * a;
        b1 = -2.0 * cw;
        b2 = 1.0 - alpha * a;
        a0 = 1.0 + alpha / a;
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha / a;
    } else {
        double alpha = sw / 2.0 * std::sqrt(2.0);  // shelf slope 1
        double ra = 2.0 * std::sqrt(a) * alpha;
        b0 = a * ((a + 1.0) + (a - 1.0) * cw + ra);
        b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
        b2 = a * ((a + 1.0) + (a - 1.0) * cw - ra);
        a0 = (a + 1.0) - (a - 1.0) * cw + ra;
        a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw);
        a2 = (a + 1.0) - (a - 1.0) * cw - ra;
    }
    // Dividing by a0 here spares Process a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

}  // namespace musicgen
