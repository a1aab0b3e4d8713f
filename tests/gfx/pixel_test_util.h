// Shared pieces of the pixel tests: a reference of the per-byte arithmetic written out
// byte by byte, and a deterministic source of random pixels.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "gfx/image.h"

namespace pixtest {

inline uint32_t Byte(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }

// min(a + b, 255) in each byte.
inline uint32_t RefAdd(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t s = Byte(a, k) + Byte(b, k);
        r |= (s > 255 ? 255 : s) << (8 * k);
    }
    return r;
}

// (c * level) >> 8 in each byte, for levels 0 ... 256.
inline uint32_t RefScale(uint32_t p, uint32_t level) {
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k) r |= ((Byte(p, k) * level) >> 8) << (8 * k);
    return r;
}

// Pixels with many saturating bytes: a third of the bytes near 255, a third near 0. One draw
// of 64 bits makes a pixel, 16 bits a byte (a draw a byte and another for its kind made the
// generator most of the pixel tests' time).
class PixelSource {
public:
    explicit PixelSource(uint32_t seed) : rng_(seed) {}
    uint32_t Pixel() {
        const uint64_t bits = rng_();
        uint32_t p = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t kind = static_cast<uint32_t>(bits >> (16 * k)) & 0xFF, r = static_cast<uint32_t>(bits >> (16 * k + 8)) & 0xFF;
            const uint32_t b = kind % 3 == 0 ? 255 - r % 8 : kind % 3 == 1 ? r % 8 : r;
            p |= b << (8 * k);
        }
        return p;
    }
    void Fill(uint32_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) p[i] = Pixel();
    }
    Image MakeImage(int32_t w, int32_t h) {
        Image img;
        img.width = w;
        img.height = h;
        img.pixels.resize(static_cast<size_t>(w) * h);
        Fill(img.pixels.data(), img.pixels.size());
        return img;
    }
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }

private:
    std::mt19937_64 rng_;
};

}  // namespace pixtest
