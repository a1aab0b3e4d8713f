// Textures of the 3D objects: flames, the mountain ring, the lit-sphere maps, clouds and streaks.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/pictures.h"

namespace {

// Black through deep red and orange to a yellow-white core.
Rgb FireRamp(float t) {
    t = Clamp01(t);
    if (t < 0.35f) return Mix(Rgb{0, 0, 0}, Hex(0x7a1405), t / 0.35f);
    if (t < 0.65f) return Mix(Hex(0x7a1405), Hex(0xe8620f), (t - 0.35f) / 0.3f);
    if (t < 0.88f) return Mix(Hex(0xe8620f), Hex(0xffc04a), (t - 0.65f) / 0.23f);
    return Mix(Hex(0xffc04a), Hex(0xfff4d8), (t - 0.88f) / 0.12f);
}

}  // namespace

Canvas PaintFire() {
    // Tongues of flame filling the square; the noise repeats every 256 pixels both ways, so the
    // strips cut from it wrap without a seam.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 6.0f, v = static_cast<float>(y) / 256.0f * 2.0f;
        const float warp = Fbm(u * 0.5f, v * 2.0f, 5u, 3, 0.5f, 3, 4);
        const float n = Fbm(u + warp * 1.2f, v, 6u, 5, 0.55f, 6, 2);
        // Flames: bright ridges where the noise crosses zero, dark gaps between them.
        const float ridge = 1.0f - std::fabs(n) * 2.2f;
        const float body = Fbm(u * 0.5f, v * 0.5f, 9u, 2, 0.5f, 3, 1) * 0.35f;
        p = FireRamp(ridge * 0.8f + body + 0.15f);
    });
    return c;
}

Canvas PaintMountainRing() {
    // Wraps left to right (periodic noise across the 1024 columns); the top rows are the flat sky
    // colour that the scene paints above the ring.
    constexpr int kW = 1024, kH = 256;
    const Rgb sky = Hex(0x24263E);
    Canvas c(kW, kH, sky);
    ForEachPixel(c, [&](int, int y, Rgb& p) {
        const float t = SmoothStep(40.0f, 200.0f, static_cast<float>(y));
        p = Mix(sky, Hex(0x4a4a6e), t * 0.8f);
    });
    auto ridge = [](float x, unsigned seed, float base, float amp, float cells) {
        const float u = x / kW * cells;
        return base - amp * RidgedFbm(u, 0.5f, seed, 5, 0.5f, static_cast<int32_t>(cells));
    };
    struct Layer {
        unsigned seed;
        float base, amp, cells;
        Rgb colour, rim;
    };
    const Layer layers[] = {
        {11u, 170.0f, 110.0f, 6.0f, Hex(0x3a3b5c), Hex(0x2a2c44)},
        {12u, 205.0f, 95.0f, 9.0f, Hex(0x23243a), Hex(0x3c3f66)},
        {13u, 238.0f, 70.0f, 14.0f, Hex(0x111220), Hex(0x34375c)},
    };
    for (const Layer& l : layers) {
        Mask m(kW, kH);
        for (int x = 0; x < kW; ++x) {
            const float top = ridge(static_cast<float>(x) + 0.5f, l.seed, l.base, l.amp, l.cells);
            for (int y = 0; y < kH; ++y) m.at(x, y) = Clamp01(static_cast<float>(y) + 1.0f - top);
        }
        Composite(c, m, [&](int x, int y) {
            const float n = Fbm(static_cast<float>(x) / kW * 24.0f, static_cast<float>(y) * 0.05f, l.seed + 5u, 4, 0.5f, 24, 0);
            return l.colour * (0.85f + 0.3f * n);
        });
        // Moonlight on the crests.
        Mask crest(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) crest.at(x, y) = m.at(x, y) * (1.0f - m.Get(x, y - 3));
        Blur(crest, 1, true);
        ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + l.rim * crest.at(x, y); });
        // Mist at the feet of each range.
        ForEachPixel(c, [&](int, int y, Rgb& p) {
            const float k = SmoothStep(l.base - 60.0f, l.base + 10.0f, static_cast<float>(y)) * 0.12f;
            p = Mix(p, Hex(0x5a5a80), k);
        });
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kW; ++x) c.at(x, y) = sky;
    return c;
}

Canvas PaintMatcap(Rgb dark, Rgb mid, Rgb light, Rgb rim, unsigned seed) {
    // A lit sphere seen from the front: the renderer looks texels up by the surface normal
    // (u = (nx + 1) × 127, v = (ny + 1) × 127), so this is how every facing is lit.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        float nx = static_cast<float>(x) / 127.0f - 1.0f, ny = static_cast<float>(y) / 127.0f - 1.0f;
        float d2 = nx * nx + ny * ny;
        if (d2 > 1.0f) {
            const float d = std::sqrt(d2);
            nx /= d;
            ny /= d;
            d2 = 1.0f;
        }
        const float nz = std::sqrt(1.0f - d2);
        // Key light from above left and in front; negative y is up.
        const float diffuse = Clamp01(-0.45f * nx - 0.62f * ny + 0.64f * nz);
        const float spec = std::pow(Clamp01(-0.3f * nx - 0.45f * ny + 0.84f * nz), 24.0f);
        const float rimK = std::pow(1.0f - nz, 2.5f) * Clamp01(0.5f + 0.6f * nx + 0.3f * ny);
        const float n = Fbm(static_cast<float>(x) * 0.02f, static_cast<float>(y) * 0.02f, seed, 4) * 0.06f;
        Rgb col = diffuse < 0.5f ? Mix(dark, mid, diffuse * 2.0f) : Mix(mid, light, (diffuse - 0.5f) * 2.0f);
        p = col * (1.0f + n) + rim * rimK + Rgb{1, 1, 1} * (spec * 0.35f);
    });
    return c;
}

Canvas PaintCloudyTexture() {
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 4.0f, v = static_cast<float>(y) / 256.0f * 4.0f;
        const float w = Fbm(u, v, 41u, 3, 0.5f, 4, 4);
        const float n = Fbm(u + w, v - w, 42u, 6, 0.55f, 4, 4);
        const float t = Clamp01(0.5f + 0.6f * n);
        p = Mix(Hex(0x1c2230), Hex(0x8a9ab4), t * t);
    });
    return c;
}

Canvas PaintStreaks() {
    // Blue streaks running down the picture; both directions repeat every 256 pixels.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 16.0f, v = static_cast<float>(y) / 256.0f * 2.0f;
        const float n = Fbm(u, v, 51u, 4, 0.5f, 16, 2);
        const float fine = Fbm(u * 4.0f, v * 0.5f, 52u, 2, 0.5f, 64, 1);
        const float t = Clamp01(0.45f + 0.7f * n + 0.15f * fine);
        p = Mix(Hex(0x02040c), Hex(0x2c5cc0), t) + Hex(0xa0d0ff) * std::pow(t, 6.0f);
    });
    return c;
}
