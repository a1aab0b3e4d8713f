#include "tools/musicgen/oscillator.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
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

double PolyBlamp(double t, double dt) {
    if (dt <= 0.0) return 0.0;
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

namespace {
inline double Wrap(double p) { return p >= 1.0 ? p - 1.0 : p; }
}  // namespace

void Oscillator::Reset(double phase) {
    double p = phase - std::floor(phase);
    phase_ = p >= 0.0 && p < 1.0 ? p : 0.0;
}

double Oscillator::Next(Wave wave) {
    double t = phase_;
    double dt = inc_;
    double v = 0.0;
    switch (wave) {
        case Wave::Sine:
            v = SinePhase(t);
            break;
        case Wave::Saw:
            v = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Pulse:
            // Minus the mean (2w - 1) so that narrow pulses carry no offset.
            v = (t < width_ ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(Wrap(t + 1.0 - width_), dt) -
                (2.0 * width_ - 1.0);
            break;
        case Wave::Triangle: {
            // Corners at phase 0 (slope turns from -4 to +4) and 0.5 (+4 to -4); each corner is
            // smoothed by a BLAMP scaled by the slope change per sample.
            v = 4.0 * (t < 0.5 ? t : 1.0 - t) - 1.0;
            v += 4.0 * dt * (PolyBlamp(t, dt) - PolyBlamp(Wrap(t + 0.5), dt));
            break;
        }
        case Wave::Noise:
            v = 0.0;
            break;
    }
    phase_ = Wrap(t + dt);
    return v;
}

}  // namespace musicgen
