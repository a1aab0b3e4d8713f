// Textures of the 3D objects: flames, the mountain ring, the lit-sphere maps, clouds and streaks.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"


Canvas PaintFire() {
    // Tongues of flame filling the square; the noise repeats every 256 pixels both ways, so the
    // strips cut from it wrap without a seam.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 6.0f, v = static_cast<float>(y) / 256.0f * 2.0f;
        const float warp = Fbm(u * 0.5f, v * 2.0f, 5u, 3, 0.5f, 3, 4);
        const float n = Fbm(u + warp * 1.2f, v, 6u, 5, 0.55f, 6, 2);
        // Flames: bright ridges where the noise crosses zero, dark gaps between them.
        const float ridge = 1.0f - std::fabs(n) * 3.5f;
        const float body = Fbm(u * 0.5f, v * 0.5f, 9u, 2, 0.5f, 3, 1) * 0.35f;
        // Mostly dark with bright tongues, so the layer does not wash the picture out when added.
        const float heat = std::pow(Clamp01(ridge), 1.6f) * 0.95f + body * 0.6f + 0.05f;
        // Each strip of the scene's fire layer runs u = 0 ... 255 from one end to the other:
        // the first and last columns fade to black so the strips end softly, not on a cut edge.
        const float fx = static_cast<float>(x);
        const float ends = SmoothStep(0.0f, 56.0f, fx) * SmoothStep(255.0f, 199.0f, fx);
        p = FireRamp(heat) * ends;
    });
    return c;
}

Canvas PaintMountainRing() {
    // Wraps left to right (every noise repeats across the 1024 columns); the top rows are the
    // flat sky colour that the scene paints above the ring.
    constexpr int kW = 1024, kH = 256;
    const Rgb sky = Hex(0x24263E);
    Canvas c(kW, kH, sky);
    ForEachPixel(c, [&](int, int y, Rgb& p) {
        const float t = SmoothStep(30.0f, 210.0f, static_cast<float>(y));
        p = Mix(sky, Hex(0x4a4470), t * 0.75f);
    });
    struct Layer {
        unsigned seed;
        float base, amp, cells;
        Rgb top, bottom, rim;
        float pines;  // pine height on the crest, 0 for none
    };
    const Layer layers[] = {
        {11u, 160.0f, 100.0f, 6.0f, Hex(0x4a4a72), Hex(0x34345a), Hex(0x6a6a98), 0.0f},
        {12u, 200.0f, 90.0f, 9.0f, Hex(0x26283e), Hex(0x1c1c30), Hex(0x4a4c78), 0.0f},
        {13u, 236.0f, 60.0f, 14.0f, Hex(0x0e0e1a), Hex(0x08080e), Hex(0x2e3050), 16.0f},
    };
    for (const Layer& l : layers) {
        auto crest = [&](float x) {
            return l.base - l.amp * RidgedFbm(x / kW * l.cells, 0.5f, l.seed, 5, 0.5f, static_cast<int32_t>(l.cells));
        };
        Mask m = RidgeMask(kW, kH, crest);
        if (l.pines > 0.0f) {
            // Pines along the crest, drawn three times a width apart so those at the seam wrap.
            const Mask trees = DrawMask(kW, kH, [&](cairo_t* cr) {
                for (int shift = -1; shift <= 1; ++shift) {
                    cairo_save(cr);
                    cairo_translate(cr, shift * kW, 0);
                    PineRow(cr, kW, crest, l.pines, 9.0f, l.seed + 40u);
                    cairo_restore(cr);
                }
            });
            for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = std::max(m.a[i], trees.a[i]);
        }
        // Spurs and gullies from periodic ridged noise, lit from the right.
        auto gully = [&](float x, float y) { return RidgedFbm(x / kW * 40.0f, y * 0.03f, l.seed + 7u, 4, 0.5f, 40); };
        Composite(c, m, [&](int x, int y) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float slope = gully(fx + 1.5f, fy) - gully(fx - 1.5f, fy);
            const float face = Clamp01(0.5f + slope * 4.0f);
            const float t = SmoothStep(l.base - l.amp, l.base + 20.0f, fy);
            const float n = Fbm(fx / kW * 48.0f, fy * 0.05f, l.seed + 5u, 3, 0.5f, 48, 0);
            return Mix(l.top, l.bottom, t) * (0.85f + 0.2f * n + 0.4f * (face - 0.5f));
        });
        Mask edge(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) edge.at(x, y) = m.at(x, y) * (1.0f - m.Get(x, y - 3));
        Blur(edge, 1, true);
        ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + l.rim * (edge.at(x, y) * 0.8f); });
        // Mist at the feet of each range.
        ForEachPixel(c, [&](int x, int y, Rgb& p) {
            const float n = 0.6f + 0.4f * Fbm(static_cast<float>(x) / kW * 16.0f, static_cast<float>(y) * 0.05f, l.seed + 9u, 3, 0.5f, 16, 0);
            const float k = SmoothStep(l.base - 50.0f, l.base + 10.0f, static_cast<float>(y)) * 0.18f * n;
            p = Mix(p, Hex(0x5a5680), k);
        });
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kW; ++x) c.at(x, y) = sky;
    return c;
}

namespace {

// The surface normal a lit-sphere texel stands for: the renderer looks texels up by the normal
// (u = (nx + 1) × 127, v = (ny + 1) × 127); texels outside the disc take the rim's normal.
struct Normal {
    float nx, ny, nz;
};
Normal LitSphereNormal(int x, int y) {
    float nx = static_cast<float>(x) / 127.0f - 1.0f, ny = static_cast<float>(y) / 127.0f - 1.0f;
    float d2 = nx * nx + ny * ny;
    if (d2 > 1.0f) {
        const float d = std::sqrt(d2);
        nx /= d;
        ny /= d;
        d2 = 1.0f;
    }
    return {nx, ny, std::sqrt(1.0f - d2)};
}

}  // namespace

Canvas PaintMatcap(Rgb dark, Rgb mid, Rgb light, Rgb rim, unsigned seed) {
    // A lit sphere seen from the front: how every facing of an environment-mapped object is lit.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Key light from above left and in front; negative y is up.
        const float diffuse = Clamp01(-0.45f * nx - 0.62f * ny + 0.64f * nz);
        const float highlight = std::pow(Clamp01(-0.3f * nx - 0.45f * ny + 0.84f * nz), 24.0f);
        const float rimK = std::pow(1.0f - nz, 2.5f) * Clamp01(0.5f + 0.6f * nx + 0.3f * ny);
        const float n = Fbm(static_cast<float>(x) * 0.02f, static_cast<float>(y) * 0.02f, seed, 4) * 0.06f;
        Rgb col = diffuse < 0.5f ? Mix(dark, mid, diffuse * 2.0f) : Mix(mid, light, (diffuse - 0.5f) * 2.0f);
        p = col * (1.0f + n) + rim * rimK + Rgb{1, 1, 1} * (highlight * 0.35f);
    });
    return c;
}

Canvas PaintCloudyTexture() {
    // Scene seven's sphere and arm look this picture up by their surface normals, like the lit
    // spheres above, so the light is painted in: cloudy blue-grey metal lit from the upper left,
    // a tight highlight there, the rim falling off dark and cool. Without it the sphere is a
    // flat grey disc over the painting.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 4.0f, v = static_cast<float>(y) / 256.0f * 4.0f;
        const float w = Fbm(u, v, 41u, 3, 0.5f, 4, 4);
        const float n = Fbm(u + w, v - w, 42u, 6, 0.55f, 4, 4);
        const float t = Clamp01(0.5f + 0.6f * n);
        const Rgb cloud = Mix(Hex(0x26303e), Hex(0x9aa8c0), t * t);

        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Negative y is up; the light comes from above left and in front.
        const float diffuse = Clamp01(-0.5f * nx - 0.58f * ny + 0.64f * nz);
        const float highlight = std::pow(Clamp01(-0.3f * nx - 0.38f * ny + 0.88f * nz), 40.0f);
        const float edge = std::pow(1.0f - nz, 1.6f);
        // A faint cool bounce on the lower right rim keeps the dark side from merging with the night.
        const float bounce = std::pow(1.0f - nz, 3.0f) * Clamp01(0.6f * nx + 0.5f * ny);
        const float shade = (0.22f + 1.05f * diffuse) * (1.0f - 0.6f * edge);
        p = cloud * Rgb{0.86f, 0.95f, 1.12f} * shade + Rgb{0.85f, 0.92f, 1.0f} * (highlight * 0.75f) +
            Rgb{0.12f, 0.22f, 0.4f} * bounce;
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
