// Long-term third-octave spectrum of a stretch of a stereo file, and how far each band stands
// out of the straight line (dB against log frequency) that fits the whole spectrum.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace musictest {

// In-place radix-2 FFT; the size must be a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    constexpr double kPi = 3.14159265358979323846;
    // Each stage's twiddles, the powers of w by repeated multiplication, are the same for
    // every block: made once a stage rather than once a block.
    std::vector<std::complex<double>> twiddles(n / 2);
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w(std::cos(-2.0 * kPi / static_cast<double>(len)),
                               std::sin(-2.0 * kPi / static_cast<double>(len)));
        std::complex<double> z(1.0, 0.0);
        for (size_t k = 0; k < len / 2; ++k) {
            twiddles[k] = z;
            z *= w;
        }
        for (size_t i = 0; i < n; i += len) {
            for (size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * twiddles[k];
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Band {
    double centre;  // Hz, exact base-ten third-octave centre
    double db;      // band power, dB (relative)
};

// Third-octave band powers from 25 Hz to 16 kHz of the mid signal of samples [from, to) at
// 48 kHz: Hann-windowed 8192-point frames with half overlap, power summed per band. The
// window's resolution (5.9 Hz) leaves at least six bins in every band from 25 Hz up.
inline std::vector<Band> ThirdOctaveSpectrum(const std::vector<float>& left, const std::vector<float>& right,
                                             size_t from, size_t to) {
    constexpr size_t kN = 8192;
    constexpr double kRate = 48000.0, kPi = 3.14159265358979323846;
    std::vector<double> window(kN), power(kN / 2 + 1, 0.0);
    for (size_t i = 0; i < kN; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kN);
    std::vector<std::complex<double>> frame(kN);
    for (size_t start = from; start + kN <= to; start += kN / 2) {
        for (size_t i = 0; i < kN; ++i)
            frame[i] = 0.5 * (static_cast<double>(left[start + i]) + right[start + i]) * window[i];
        Fft(frame);
        for (size_t k = 0; k <= kN / 2; ++k) power[k] += std::norm(frame[k]);
    }
    std::vector<Band> bands;
    for (int index = 14; index <= 42; ++index) {  // 10^(index/10): 25 Hz ... 16 kHz
        double centre = std::pow(10.0, index / 10.0);
        double lo = centre * std::pow(10.0, -0.05), hi = centre * std::pow(10.0, 0.05);
        double sum = 0.0;
        for (size_t k = 1; k <= kN / 2; ++k) {
            double f = static_cast<double>(k) * kRate / kN;
            if (f >= lo && f < hi) sum += power[k];
        }
        bands.push_back({centre, 10.0 * std::log10(sum + 1e-30)});
    }
    return bands;
}

// Each band's level above the least-squares line through all bands (dB against log10 f).
inline std::vector<double> ExcessOverTilt(const std::vector<Band>& bands) {
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    const double n = static_cast<double>(bands.size());
    for (const Band& b : bands) {
        double x = std::log10(b.centre);
        sx += x;
        sy += b.db;
        sxx += x * x;
        sxy += x * b.db;
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    double offset = (sy - slope * sx) / n;
    std::vector<double> excess;
    for (const Band& b : bands) excess.push_back(b.db - (offset + slope * std::log10(b.centre)));
    return excess;
}

}  // namespace musictest
