#include "tools/musicgen/reverb.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

namespace {
// Mutually prime loop lengths between 29 and 67 ms: dense echoes without a pitched ring.
constexpr std::array<int, 8> kLineSamples = {1399, 1693, 1997, 2269, 2503, 2767, 2999, 3229};
constexpr std::array<int, 4> kDiffuserSamples = {142, 107, 379, 277};
}  // namespace

double Reverb::Allpass::Process(double x) {
    double delayed = buf[pos];
    double v = x + g * delayed;
    buf[pos] = v;
    pos = pos + 1 == buf.size() ? 0 : pos + 1;
    return delayed - g * v;
}

Reverb::Reverb(double decaySeconds, double dampingHz, double preDelayMs)
    : pre_(4800), preDelay_(TruncToInt32(Clamp(preDelayMs, 1.0, 90.0) * 48.0)) {
    for (size_t i = 0; i < diffusers_.size(); ++i) {
        diffusers_[i].buf.assign(static_cast<size_t>(kDiffuserSamples[i]), 0.0);
        diffusers_[i].g = 0.62;
    }
    for (int i = 0; i < kLines; ++i) {
        lines_[i].assign(static_cast<size_t>(kLineSamples[i]), 0.0);
        // Each pass through line i must lose 60 dB * length / decay time.
        gain_[i] = DbToGain(-60.0 * static_cast<double>(kLineSamples[i]) / (decaySeconds * kSampleRateD));
        damp_[i].Set(dampingHz);
    }
    lowCut_.Set(120.0);
}

void Reverb::Process(double inL, double inR, double& outL, double& outR) {
    pre_.Push(lowCut_.HighPass(0.5 * (inL + inR)));
    double x = pre_.Read(static_cast<double>(preDelay_));
    for (Allpass& a : diffusers_) x = a.Process(x);

    std::array<double, kLines> out{};
    double sum = 0.0;
    for (int i = 0; i < kLines; ++i) {
        out[i] = lines_[i][pos_[i]];
        sum += out[i];
    }
    // Householder reflection: lossless mixing, every line feeds every other.
    double mixTerm = sum * (2.0 / kLines);
    for (int i = 0; i < kLines; ++i) {
        double fb = (out[i] - mixTerm) * gain_[i];
        fb = damp_[i].LowPass(fb);
        // Alternate input signs keep the left and right taps decorrelated.
        lines_[i][pos_[i]] = fb + ((i & 1) ? -x : x);
        pos_[i] = pos_[i] + 1 == lines_[i].size() ? 0 : pos_[i] + 1;
    }
    outL = 0.35 * (out[0] - out[2] + out[4] - out[6] + out[1] * 0.5);
    outR = 0.35 * (out[1] - out[3] + out[5] - out[7] + out[2] * 0.5);
}

}  // namespace musicgen
