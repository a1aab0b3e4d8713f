/*
 * Turns an integer hash of lattice points into gradient, fractal and cellular noise. GradientNoise
 * picks corner gradients by hash, and both fractal sums call it once per octave with a shifted
 * seed, while CellNoise places its points straight from the hash. Nothing is modified between
 * calls, so equal arguments repeat the same picture.
 */
#include "tools/assetgen/noise.h"

#include <cmath>

#include "core/fixed.h"

namespace {

// Sixteen unit gradients, a sixteenth of a turn apart.
struct GradientTable {
    float gx[16], gy[16];
    GradientTable() {
        for (int i = 0; i < 16; ++i) {
            gx[i] = static_cast<float>(std::cos(i * 0.39269908169872414));
            gy[i] = static_cast<float>(std::sin(i * 0.39269908169872414));
        }
    }
};
const GradientTable kGradients;

int32_t Wrap(int32_t v, int32_t period) {
    if (period <= 0) return v;
    int32_t m = v % period;
    // The remainder takes the sign of v, so -1 with period 4 gives -1 and is lifted to 3.
    return m < 0 ? m + period : m;
}

// Slope and curvature are zero at 0 and 1, which hides creases along cell borders.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

uint32_t HashPoint(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// 24 bits fit a float exactly, so the result cannot round up to 1.
float HashUnit(int32_t x, int32_t y, uint32_t seed) { return static_cast<float>(HashPoint(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

float GradientNoise(float x, float y, uint32_t seed, int32_t periodX, int32_t periodY) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = TruncToInt32(fx), iy = TruncToInt32(fy);
    const float tx = x - fx, ty = y - fy;
    auto corner = [&](int32_t cx, int32_t cy, float dx, float dy) {
        // Wrapping follows the corner offset: with period 4, cell 3's right corner becomes 0 and
        // meets the first cell.
        const uint32_t h = HashPoint(Wrap(ix + cx, periodX), Wrap(iy + cy, periodY), seed) & 15u;
        return kGradients.gx[h] * dx + kGradients.gy[h] * dy;
    };
    const float n00 = corner(0, 0, tx, ty), n10 = corner(1, 0, tx - 1.0f, ty);
    const float n01 = corner(0, 1, tx, ty - 1.0f), n11 = corner(1, 1, tx - 1.0f, ty - 1.0f);
    const float u = Fade(tx), v = Fade(ty);
    const float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    // Unit gradients reach at most about 0.707, at the cell centre; the factor stretches that to
    // 1.
    return (a + (b - a) * v) * 1.41421356f;
}

float Fbm(float x, float y, uint32_t seed, int octaves, float gain, int32_t periodX, int32_t periodY) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * GradientNoise(x, y, seed + 1013u * static_cast<uint32_t>(o), periodX, periodY);
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        // Coordinates double too, so every octave still repeats over the same distance; 0 stays
        // unperiodic.
        periodX *= 2;
        periodY *= 2;
    }
    // Needs at least one octave, or this is 0/0.
    return sum / norm;
}

float RidgedFbm(float x, float y, uint32_t seed, int octaves, float gain, int32_t periodX) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f, weight = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        float n = 1.0f - std::fabs(GradientNoise(x, y, seed + 7919u * static_cast<uint32_t>(o), periodX, 0));
        n *= n;
        n *= weight;
        // Detail follows the previous octave's ridges: 0.3 gives weight 0.6, anything from 0.5 up
        // gives 1, and valleys stay smooth.
        weight = n * 2.0f > 1.0f ? 1.0f : n * 2.0f;
        sum += amp * n;
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        periodX *= 2;
    }
    return sum / norm;
}

CellDistances CellNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = TruncToInt32(fx), iy = TruncToInt32(fy);
    CellDistances out;
    out.f1 = out.f2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t h = HashPoint(ix + dx, iy + dy, seed);
            // The hash's low half places the point in x, its high half in y.
            const float px = static_cast<float>(ix + dx) + static_cast<float>(h & 0xffffu) / 65536.0f;
            const float py = static_cast<float>(iy + dy) + static_cast<float>(h >> 16) / 65536.0f;
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < out.f1) {
                // The old nearest becomes second-nearest, so it must move before f1 is
                // overwritten.
                out.f2 = out.f1;
                out.f1 = d;
                out.cell = h;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    return out;
}
