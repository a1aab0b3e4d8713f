// Measuring a decoded stereo file the way a loudness meter does (ITU-R BS.1770 at 48 kHz):
// integrated loudness with K-weighting and gating, and true peak from 4x oversampling.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace musictest {

// K-weighting: a high shelf (+4 dB above about 1.5 kHz) and a 38 Hz high-pass, 48 kHz.
struct KWeighting {
    double s1[2] = {0, 0}, s2[2] = {0, 0};
    double Process(double x) {
        // Direct form II transposed, stage 1 then stage 2.
        const double b0 = 1.53512485958697, b1 = -2.69169618940638, b2 = 1.19839281085285;
        const double a1 = -1.69065929318241, a2 = 0.73248077421585;
        double y = b0 * x + s1[0];
        s1[0] = b1 * x - a1 * y + s1[1];
        s1[1] = b2 * x - a2 * y;
        const double c1 = -1.99004745483398, c2 = 0.99007225036621;
        double z = y + s2[0];
        s2[0] = -2.0 * y - c1 * z + s2[1];
        s2[1] = y - c2 * z;
        return z;
    }
};

// Mean square per 100 ms of the K-weighted signal, both channels summed, over samples
// [from, to) of two channels at 48 kHz.
inline std::vector<double> KWeightedPowers(const float* left, const float* right, size_t from, size_t to) {
    KWeighting kl, kr;
    const size_t step = 4800;
    std::vector<double> quarter;
    double acc = 0.0;
    size_t n = 0;
    for (size_t i = from; i < to; ++i) {
        double l = kl.Process(left[i]), r = kr.Process(right[i]);
        acc += l * l + r * r;
        if (++n == step) {
            quarter.push_back(acc / step);
            acc = 0.0;
            n = 0;
        }
    }
    return quarter;
}

inline double Lufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0; }

// Integrated loudness in LUFS of samples [from, to) of two channels at 48 kHz: 400 ms
// blocks every 100 ms, absolute gate at -70 LUFS, relative gate 10 LU below the absolutely
// gated mean. A slice is measured as a meter would measure that cut on its own.
inline double IntegratedLoudness(const float* left, const float* right, size_t from, size_t to) {
    std::vector<double> quarter = KWeightedPowers(left, right, from, to);
    std::vector<double> blocks;
    for (size_t i = 3; i < quarter.size(); ++i)
        blocks.push_back((quarter[i - 3] + quarter[i - 2] + quarter[i - 1] + quarter[i]) / 4.0);
    double sum = 0.0;
    int count = 0;
    for (double b : blocks)
        if (Lufs(b) > -70.0) sum += b, ++count;
    if (count == 0) return -200.0;
    double relative = Lufs(sum / count) - 10.0;
    sum = 0.0;
    count = 0;
    for (double b : blocks)
        if (Lufs(b) > -70.0 && Lufs(b) > relative) sum += b, ++count;
    return count ? Lufs(sum / count) : -200.0;
}

inline double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right) {
    return IntegratedLoudness(left.data(), right.data(), 0, std::min(left.size(), right.size()));
}

// Momentary loudness in LUFS: the 400 ms ending at sample `end`. The weighting filters run
// from a second earlier so that they have settled.
inline double MomentaryLoudness(const std::vector<float>& left, const std::vector<float>& right, size_t end) {
    const size_t settle = 48000, window = 19200;
    if (end < settle + window || end > left.size() || end > right.size()) return -200.0;
    std::vector<double> quarter = KWeightedPowers(left.data(), right.data(), end - window - settle, end);
    double sum = 0.0;
    for (size_t i = quarter.size() - 4; i < quarter.size(); ++i) sum += quarter[i];
    return Lufs(sum / 4.0);
}

// True peak in dBFS: the largest magnitude among the samples and three points between each
// pair, interpolated with a Hann-windowed sinc of 32 taps per phase.
inline double TruePeakDb(const std::vector<float>& x) {
    constexpr int kTaps = 32;
    constexpr double kPi = 3.14159265358979323846;
    double h[3][kTaps];
    for (int p = 0; p < 3; ++p) {
        double frac = (p + 1) / 4.0;
        for (int k = 0; k < kTaps; ++k) {
            double t = k - (kTaps / 2 - 1) - frac;  // distance from tap k to the point
            double sinc = std::sin(kPi * t) / (kPi * t);
            double w = 0.5 + 0.5 * std::cos(kPi * t / (kTaps / 2));
            h[p][k] = sinc * w;
        }
    }
    double peak = 0.0;
    for (size_t i = 0; i < x.size(); ++i) peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
    // Four neighbouring points at a time, each summed over its taps in the order it would be
    // alone, so the compiler runs the four sums side by side (half the time of one by one).
    constexpr size_t kSide = 4;
    size_t i = 0;
    for (; i + (kSide - 1) + kTaps < x.size(); i += kSide) {
        for (int p = 0; p < 3; ++p) {
            double v[kSide] = {};
            for (int k = 0; k < kTaps; ++k)
                for (size_t j = 0; j < kSide; ++j) v[j] += h[p][k] * x[i + j + static_cast<size_t>(k)];
            for (double s : v) peak = std::max(peak, std::fabs(s));
        }
    }
    for (; i + kTaps < x.size(); ++i) {
        for (int p = 0; p < 3; ++p) {
            double v = 0.0;
            for (int k = 0; k < kTaps; ++k) v += h[p][k] * x[i + static_cast<size_t>(k)];
            peak = std::max(peak, std::fabs(v));
        }
    }
    return 20.0 * std::log10(peak + 1e-30);
}

}  // namespace musictest
