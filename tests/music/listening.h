// What a demanding listener measures on the decoded piece, beyond the meter's loudness: how far
// a hit stands over what leads into it, the loudness range, where the energy of the low end
// lies, how wide the stereo image is. Two channels at 48 kHz; times in seconds.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "core/fixed.h"
#include "tests/music/meter.h"
#include "tests/music/third_octaves.h"

namespace musictest {

constexpr double kRate = 48000.0;
inline size_t At(double seconds) { return static_cast<size_t>(TruncToInt32(seconds * kRate + 0.5)); }

// How far a hit at `t` stands out: the loudest 50 ms (K-weighted, in 5 ms steps) starting in
// the quarter second after it, against the loudest 50 ms lying wholly in the 1.5 s before it.
inline double HitRiseDb(const std::vector<float>& left, const std::vector<float>& right, double t) {
    const size_t settle = At(1.0), from = At(t - 1.5) - settle, to = At(t + 0.3);
    KWeighting kl, kr;
    std::vector<double> sum(1, 0.0);  // running sum of the weighted power from `from`
    for (size_t i = from; i < to; ++i) {
        const double l = kl.Process(left[i]), r = kr.Process(right[i]);
        sum.push_back(sum.back() + l * l + r * r);
    }
    const size_t window = At(0.05), step = At(0.005);
    auto loudest = [&](size_t a, size_t b) {  // windows starting in [a, b), relative to `from`
        double best = 0.0;
        for (size_t s = a; s < b; s += step) best = std::max(best, sum[s + window] - sum[s]);
        return best;
    };
    const size_t hit = At(t) - from;
    const double after = loudest(hit, hit + At(0.25));
    const double before = loudest(settle, hit - window + 1);
    return 10.0 * std::log10(after / before);
}

// Loudness range in LU (EBU Tech 3342): 3 s windows every 0.1 s, gated at -70 LUFS and 20 LU
// under their mean, the spread from the 10th to the 95th percentile.
inline double LoudnessRange(const std::vector<float>& left, const std::vector<float>& right, double from, double to) {
    std::vector<double> tenth = KWeightedPowers(left.data(), right.data(), At(from), At(to));
    std::vector<double> windows;
    for (size_t i = 30; i <= tenth.size(); ++i) {
        double s = 0.0;
        for (size_t k = i - 30; k < i; ++k) s += tenth[k];
        if (Lufs(s / 30.0) > -70.0) windows.push_back(s / 30.0);
    }
    if (windows.empty()) return 0.0;
    double mean = 0.0;
    for (double w : windows) mean += w;
    const double gate = Lufs(mean / static_cast<double>(windows.size())) - 20.0;
    std::vector<double> levels;
    for (double w : windows)
        if (Lufs(w) > gate) levels.push_back(Lufs(w));
    std::sort(levels.begin(), levels.end());
    auto percentile = [&](double p) { return levels[static_cast<size_t>(TruncToInt32(p * static_cast<double>(levels.size() - 1)))]; };
    return percentile(0.95) - percentile(0.10);
}

// Power spectra of the mid signal, Hann frames of `frameSize` samples (16384 by default:
// 2.9 Hz bins) every `hop` samples (half a frame by default), each wholly inside [from, to).
constexpr size_t kFrame = 16384;
inline double BinHz(size_t k, size_t frame = kFrame) { return static_cast<double>(k) * kRate / static_cast<double>(frame); }

template <typename Visit>
void ForEachSpectrum(const std::vector<float>& left, const std::vector<float>& right, double from, double to,
                     Visit visit, size_t frameSize = kFrame, size_t hop = 0) {
    if (hop == 0) hop = frameSize / 2;
    constexpr double kPi = 3.14159265358979323846;
    std::vector<double> window(frameSize), power(frameSize / 2 + 1);
    for (size_t i = 0; i < frameSize; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(frameSize));
    std::vector<std::complex<double>> frame(frameSize);
    for (size_t start = At(from); start + frameSize <= At(to); start += hop) {
        for (size_t i = 0; i < frameSize; ++i)
            frame[i] = 0.5 * (static_cast<double>(left[start + i]) + right[start + i]) * window[i];
        Fft(frame);
        for (size_t k = 0; k <= frameSize / 2; ++k) power[k] = std::norm(frame[k]);
        visit(power);
    }
}

// Share of the energy above 20 Hz that lies in [lo, hi) Hz.
inline double BandShare(const std::vector<float>& left, const std::vector<float>& right, double from, double to,
                        double lo, double hi) {
    double part = 0.0, all = 0.0;
    ForEachSpectrum(left, right, from, to, [&](const std::vector<double>& p) {
        for (size_t k = 1; k < p.size(); ++k) {
            const double f = BinHz(k);
            if (f < 20.0) continue;
            all += p[k];
            if (f >= lo && f < hi) part += p[k];
        }
    });
    return all > 0.0 ? part / all : 0.0;
}

// A stretch of the piece over one intended bass root (MIDI pitch), in seconds.
struct RootSpan {
    double from, to, pitch;
};

// How much of the bass range (60-120 Hz) is the intended root: over each span, the share of
// that range's energy lying within 50 cents of the root's pitch class (the root and its
// octaves that fall in the range). 32768-point frames (1.5 Hz bins, so that 50 cents at
// 60 Hz spans more than a bin), a quarter of a frame apart, each inside its span.
inline double BassRootShare(const std::vector<float>& left, const std::vector<float>& right,
                            const std::vector<RootSpan>& spans) {
    constexpr size_t kRootFrame = 32768;
    double part = 0.0, all = 0.0;
    for (const RootSpan& span : spans) {
        const double rootHz = 440.0 * std::exp2((span.pitch - 69.0) / 12.0);
        ForEachSpectrum(
            left, right, span.from, span.to,
            [&](const std::vector<double>& p) {
                for (size_t k = 1; k < p.size(); ++k) {
                    const double f = BinHz(k, kRootFrame);
                    if (f < 60.0 || f >= 120.0) continue;
                    all += p[k];
                    const double cents = 1200.0 * std::log2(f / rootHz);
                    const double offOctave = cents - 1200.0 * std::round(cents / 1200.0);
                    if (std::fabs(offOctave) <= 50.0) part += p[k];
                }
            },
            kRootFrame, kRootFrame / 4);
    }
    return all > 0.0 ? part / all : 0.0;
}

// The stereo image: correlation of the channels, and how much quieter (K-weighted) the mono
// fold-down, (L + R) / 2 on both speakers, plays than the stereo mix.
struct Image {
    double correlation;
    double monoLossDb;
};
inline Image StereoImage(const std::vector<float>& left, const std::vector<float>& right, double from, double to) {
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = At(from); i < At(to); ++i) {
        lr += static_cast<double>(left[i]) * right[i];
        ll += static_cast<double>(left[i]) * left[i];
        rr += static_cast<double>(right[i]) * right[i];
    }
    KWeighting kl, kr, km;
    double stereo = 0.0, mono = 0.0;
    for (size_t i = At(from); i < At(to); ++i) {
        const double l = kl.Process(left[i]), r = kr.Process(right[i]);
        const double m = km.Process(0.5 * (static_cast<double>(left[i]) + right[i]));
        stereo += l * l + r * r;
        mono += 2.0 * m * m;
    }
    return {lr / std::sqrt(ll * rr), 10.0 * std::log10(stereo / mono)};
}

// RMS level in dBFS of both channels over [from, to).
inline double RmsDb(const std::vector<float>& left, const std::vector<float>& right, double from, double to) {
    double s = 0.0;
    for (size_t i = At(from); i < At(to); ++i) s += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
    return 10.0 * std::log10(s / (2.0 * static_cast<double>(At(to) - At(from))) + 1e-30);
}

}  // namespace musictest
