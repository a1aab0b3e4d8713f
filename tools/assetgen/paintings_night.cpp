// The moonlit paintings: the opening sky, the valley of scene three, the lake of scene seven and
// the bears of scene eight.
#include <algorithm>
#include <cmath>

#include "core/fixed.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/terrain.h"

namespace {

// A moon shaded as a ball with a broad soft terminator: `day` on the side facing the sun
// direction (sx, sy, sz; y down, z toward the viewer), rolling into `night` over a wide band,
// large dim seas, the limb darkened, the edge softened over about a pixel and a glow of `glow`
// round it. The night side lets `nightCover` of the sky show through it.
struct SoftMoon {
    Rgb day, night, glow;
    float sx, sy, sz, nightCover;
};
void AddSoftMoon(Canvas& c, float cx, float cy, float r, const SoftMoon& m, unsigned seed) {
    AddGlow(c, cx, cy, r * 6.0f, r * 6.0f, m.glow * 0.8f, 3.0f);
    AddGlow(c, cx, cy, r * 1.8f, r * 1.8f, m.glow, 2.0f);
    ForEachNearDisc(c, cx, cy, r, [&](int x, int y, float dx, float dy, float d) {
        const float cover = Clamp01((1.0f - d) * r * 0.8f + 0.5f);
        if (cover <= 0.0f) return;
        const float nz = std::sqrt(Clamp01(1.0f - d * d));
        const float lit = SmoothStep(-0.3f, 0.55f, dx * m.sx + dy * m.sy + nz * m.sz);
        const float seas = SmoothStep(0.0f, 0.5f, Fbm(dx * 1.3f + 5.0f, dy * 1.3f, seed, 3));
        const float limb = 0.55f + 0.45f * std::sqrt(nz);
        const Rgb ground = Mix(m.day, m.day * Rgb{0.62f, 0.58f, 0.6f}, seas * 0.8f);
        const Rgb surface = Mix(m.night * (0.7f + 0.3f * nz), ground * limb, lit);
        c.at(x, y) = Mix(c.at(x, y), surface, cover * (m.nightCover + (1.0f - m.nightCover) * lit));
    });
}

}  // namespace

Canvas PaintMoonSky() {
    // Panned from the bottom (mountains) to the top (clouded moon): every 300-row window holds a
    // picture of its own: moon and clouds, stars and high wisps, a glowing horizon, the ranges.
    constexpr int kW = 512, kH = 1280;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x090b1e)}, {0.25f, Hex(0x10142e)}, {0.55f, Hex(0x1a1d3c)}, {0.78f, Hex(0x2c2a4c)}, {0.86f, Hex(0x453a58)},
                    {1.0f, Hex(0x1a1424)}});
    AddMilkyWay(c, {-40.0f, 330.0f}, {560.0f, 860.0f}, 70.0f, 114u, 0.8f);
    AddStars(c, 101u, 900, 1000.0f, 0.9f);
    // High cirrus streaming on a slant across the long middle stretch of sky, silvered by the
    // moon above and thinning away from it, so the pan passes shapes that lead the eye up
    // toward the moon instead of an even field of stars.
    ForEachPixel(c, [](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (fy < 300.0f || fy > 960.0f) return;
        const float u = fx * 0.86f - fy * 0.5f, v = fx * 0.5f + fy * 0.86f;
        const float warp = Fbm(u * 0.003f, v * 0.006f, 117u, 3) * 40.0f;
        const float streak = Fbm(u * 0.0035f, (v + warp) * 0.035f, 118u, 5);
        const float band = SmoothStep(300.0f, 420.0f, fy) * SmoothStep(960.0f, 820.0f, fy);
        const float patches = Clamp01(0.3f + 1.6f * Fbm(fx * 0.004f, fy * 0.003f, 119u, 2));
        const float k = SmoothStep(0.05f, 0.45f, streak) * band * patches;
        const float moonward = std::exp(-std::max(0.0f, fy - 300.0f) / 500.0f);
        p = p + Mix(Hex(0x3a3c66), Hex(0x8088b4), moonward) * (0.4f * k);
    });
    // A comet across the middle of the sky, where the pan runs longest over stars alone: a
    // bright head low on the left, a straight blue ion tail and a wider, curving dust tail
    // streaming up to the right.
    {
        const Point head{150.0f, 640.0f}, tip{470.0f, 330.0f};
        const float len = std::hypot(tip.x - head.x, tip.y - head.y);
        const float ux = (tip.x - head.x) / len, uy = (tip.y - head.y) / len;
        ForEachPixel(c, [&](int x, int y, Rgb& p) {
            const float dx = static_cast<float>(x) - head.x, dy = static_cast<float>(y) - head.y;
            const float along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
            if (along < -30.0f || along > len) return;
            const float u = Clamp01(along / len);
            const float fade = std::pow(1.0f - u, 1.6f) * SmoothStep(-30.0f, 4.0f, along);
            const float ion = std::exp(-across * across / (3.0f + 60.0f * u * u)) * fade;
            const float bend = across - 60.0f * u * u;  // the dust tail lags and curves
            const float dust = std::exp(-bend * bend / (30.0f + 1400.0f * u)) * fade *
                               (0.75f + 0.25f * Fbm(along * 0.03f, across * 0.1f, 116u, 3));
            p = p + Rgb{0.45f, 0.65f, 1.0f} * (0.42f * ion) + Rgb{0.62f, 0.56f, 0.52f} * (0.45f * dust);
        });
        AddGlow(c, head.x, head.y, 26.0f, 26.0f, Rgb{0.45f, 0.55f, 0.8f}, 2.5f);
        AddGlow(c, head.x, head.y, 5.0f, 5.0f, Rgb{0.9f, 0.95f, 1.0f}, 1.5f);
    }
    // Low over the valley, long streaks of cloud still catching the last rose light of the
    // sunken sun on their undersides, on a gentle slant, thinning toward the middle of the view
    // where the titles stand, so the sky the titles rise through has forms without crowding them.
    ForEachPixel(c, [](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (fy < 760.0f || fy > 1080.0f) return;
        const float u = fx * 0.97f + fy * 0.24f, v = -fx * 0.24f + fy * 0.97f;
        const float warp = Fbm(u * 0.004f, v * 0.01f, 123u, 3) * 30.0f;
        const float streak = Fbm(u * 0.004f, (v + warp) * 0.045f, 124u, 4);
        const float band = SmoothStep(760.0f, 860.0f, fy) * SmoothStep(1080.0f, 990.0f, fy);
        const float side = 0.45f + 0.55f * SmoothStep(60.0f, 200.0f, std::fabs(fx - 256.0f));
        const float k = SmoothStep(0.08f, 0.5f, streak) * band * side;
        // Lit from below: brighter and warmer where the streak thins toward its lower edge.
        const float under = SmoothStep(0.5f, 0.1f, streak);
        p = Mix(p, Mix(Hex(0x3a3058), Hex(0xb07c8c), under * 0.8f), 0.7f * k);
    });
    // Between the valley and the comet, where the titles rise over calm sky, a scatter of
    // brighter stars of their own colours with small halos, and one short shooting star, so the
    // pan's long middle stretch has points to follow.
    for (int i = 0; i < 12; ++i) {
        const float x = 20.0f + 472.0f * HashUnit(i, 0, 122u), y = 600.0f + 440.0f * HashUnit(i, 1, 122u);
        const float warm = HashUnit(i, 2, 122u), b = 0.5f + 0.5f * HashUnit(i, 3, 122u);
        const Rgb hue = Mix(Rgb{0.62f, 0.74f, 1.0f}, Rgb{1.0f, 0.86f, 0.66f}, warm);
        AddGlow(c, x, y, 9.0f * b, 9.0f * b, hue * (0.16f * b), 2.0f);
        AddGlow(c, x, y, 1.6f, 1.6f, hue * (0.9f * b), 1.2f);
    }
    ForEachPixel(c, [](int x, int y, Rgb& p) {
        const Point a{392.0f, 842.0f}, e{462.0f, 800.0f};
        const float lx = e.x - a.x, ly = e.y - a.y, len = std::hypot(lx, ly);
        const float dx = static_cast<float>(x) - a.x, dy = static_cast<float>(y) - a.y;
        const float along = (dx * lx + dy * ly) / len, across = (-dx * ly + dy * lx) / len;
        if (along < 0.0f || along > len) return;
        const float k = along / len;
        p = p + Rgb{0.7f, 0.8f, 1.0f} * (0.5f * k * k * std::exp(-across * across / (0.4f + 1.2f * k)));
    });
    AddShadedMoon(c, 330.0f, 150.0f, 34.0f, Hex(0xeef0f6), 911u, 0.22f);
    AddClouds(c, 40.0f, 330.0f, 102u, 120.0f, -0.02f, Hex(0xb8b4c8), Hex(0x1a1a30), 330.0f, 150.0f, 0.9f);
    // A thin veil drifting across the moon's lower half.
    AddClouds(c, 150.0f, 215.0f, 115u, 70.0f, -0.05f, Hex(0xd0cce0), Hex(0x3a3a58), 330.0f, 150.0f, 0.55f);
    AddClouds(c, 380.0f, 620.0f, 103u, 160.0f, -0.22f, Hex(0x6a6a8c), Hex(0x151630), 330.0f, 150.0f, 0.6f);
    AddClouds(c, 700.0f, 900.0f, 104u, 200.0f, -0.25f, Hex(0x5a5070), Hex(0x201c36), 330.0f, 150.0f, 0.5f);
    // A glow over the far horizon, where the moon's light gathers in the haze, and the moon's
    // own light falling from high on the right over the valley it lights.
    AddGlow(c, 300.0f, 1080.0f, 420.0f, 160.0f, Rgb{0.12f, 0.09f, 0.12f}, 2.0f);
    AddGlow(c, 560.0f, 900.0f, 360.0f, 260.0f, Rgb{0.12f, 0.12f, 0.14f}, 2.0f);
    // The valley, ray marched: snow peaks lit by the moon from high on the right, their shadows
    // falling left down the slopes, farther ridges paler in the haze. The titles are added over
    // the middle of the picture while the pan passes rows 860-1110, so a pass opens in the
    // middle of the view and the peaks stand on either side of calm sky.
    constexpr float kHorizon = 1112.0f, kFocal = 420.0f;
    Terrain t;
    t.height = [](float x, float z) {
        const float m = RidgedFbm(x / 5200.0f, z / 5200.0f, 131u, 6);
        const float lean = z > 1.0f ? x / z : 0.0f;
        const float pass = 1.0f - 0.85f * std::exp(-lean * lean / (0.36f * 0.36f));
        return (300.0f + 4200.0f * m * std::sqrt(m)) * pass * SmoothStep(1500.0f, 7000.0f, z) + 40.0f * Fbm(x / 500.0f, z / 500.0f, 132u, 3);
    };
    t.albedo = [](float x, float y, float z, float, float ny, float) {
        const float strata = 0.85f + 0.2f * Fbm(x / 800.0f + y / 80.0f, z / 800.0f, 133u, 3);
        const Rgb rock = Mix(Hex(0x4a4c6e), Hex(0x62607e), Clamp01(0.5f + Fbm(x / 300.0f, z / 300.0f, 134u, 3))) * strata;
        const float snowAt = 1300.0f + 600.0f * Fbm(x / 700.0f, z / 700.0f, 135u, 3);
        const float snow = SmoothStep(snowAt, snowAt + 200.0f, y) * SmoothStep(0.35f, 0.62f, ny);
        const float wood = SmoothStep(500.0f, 200.0f, y);
        return Mix(Mix(rock, Hex(0x262c3a), wood), Hex(0xfff2e4), snow);
    };
    // The haze takes the horizon's own colours, so far ridges melt into the painted sky.
    t.sky = [](V3 d) { return Mix(Hex(0x4e4668), Hex(0x2a2a4c), SmoothStep(0.0f, 0.25f, d.y)); };
    t.light = {Normalize3({0.62f, 0.6f, 0.5f}), Rgb{1.75f, 1.68f, 1.6f}, Rgb{0.2f, 0.23f, 0.42f}};
    t.reach = {20000.0f, 200.0f, 45000.0f, 4600.0f};
    PaintTerrainView(c, t, {0.0f, 900.0f, 0.0f}, kHorizon, kFocal, 0.04f, 860);
    // Life in the valley: a river catching the moon as it winds out of the pass, and a hamlet on
    // its bank with lit windows and smoke standing up from its chimneys into the still air.
    auto river = [](float y) { return 262.0f + 70.0f * std::sin((y - 1118.0f) * 0.05f) * SmoothStep(1118.0f, 1200.0f, y) + 0.9f * (y - 1118.0f); };
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fy = static_cast<float>(y);
        if (fy < 1117.0f || fy > 1240.0f) return;
        const float width = 1.0f + 0.12f * (fy - 1117.0f);
        const float d = (static_cast<float>(x) - river(fy)) / width;
        const float k = SmoothStep(1.0f, 0.6f, std::fabs(d)) * SmoothStep(1117.0f, 1124.0f, fy);
        const float glint = 0.7f + 0.3f * Fbm(static_cast<float>(x) * 0.1f, fy * 0.4f, 120u, 2);
        p = Mix(p, Hex(0x8a8cb8) * glint, k * 0.7f);
    });
    {
        const Mask houses = DrawMask(kW, kH, [&](cairo_t* cr) {
            for (int i = 0; i < 9; ++i) {
                const float x = 196.0f + 11.0f * static_cast<float>(i) + 5.0f * HashUnit(i, 0, 121u), y = 1127.0f + 0.5f * static_cast<float>(i) + 7.0f * HashUnit(i, 1, 121u);
                const float w = 4.0f + 3.0f * HashUnit(i, 2, 121u), h = 3.0f + 2.0f * HashUnit(i, 3, 121u);
                Polygon(cr, {{x - w, y}, {x - w, y - h}, {x, y - h - 3.0f}, {x + w, y - h}, {x + w, y}});
            }
            cairo_fill(cr);
        });
        Composite(c, houses, [](int, int) { return Hex(0x1a1a2a); });
        AddRimLight(c, houses, -1, -1, Hex(0x6a6a8a), 0);
        for (int i = 0; i < 9; ++i) {
            const float x = 196.0f + 11.0f * static_cast<float>(i) + 5.0f * HashUnit(i, 0, 121u), y = 1127.0f + 0.5f * static_cast<float>(i) + 7.0f * HashUnit(i, 1, 121u);
            if (HashUnit(i, 4, 121u) < 0.75f) {
                AddGlow(c, x + 1.0f, y - 1.5f, 1.2f, 1.2f, Rgb{1.0f, 0.75f, 0.35f}, 1.0f);
                AddGlow(c, x + 1.0f, y - 1.5f, 7.0f, 5.0f, Rgb{0.18f, 0.1f, 0.04f}, 2.0f);
            }
            if (HashUnit(i, 5, 121u) < 0.5f) {
                ForEachPixel(c, [&](int px, int py, Rgb& p) {
                    const float rise = y - 6.0f - static_cast<float>(py);
                    if (rise < 0.0f || rise > 60.0f) return;
                    const float d = (static_cast<float>(px) - x - 2.0f - 0.004f * rise * rise) / (1.0f + rise * 0.08f);
                    p = p + Hex(0x3a3a56) * (std::exp(-d * d) * 0.5f * (1.0f - rise / 60.0f));
                });
            }
        }
    }
    AddMist(c, 1150.0f, 36.0f, Hex(0x4a4666), 0.45f, 107u);
    // The near slope falls away to the right under the moon, so the pan crosses a diagonal edge
    // broken by pines instead of a level black band; it is dark violet, not black, its crest
    // softened into the mist and touched by the moon.
    auto ground = [](float x) { return 1168.0f + 0.2f * x + 16.0f * Fbm(x / 140.0f, 0.3f, 111u, 3); };
    const Mask slope = DrawMask(kW, kH, [&](cairo_t* cr) {
        std::vector<Point> g;
        for (int x = 0; x <= kW; x += 4) g.push_back({static_cast<float>(x), ground(static_cast<float>(x))});
        g.push_back({kW, kH});
        g.push_back({0, kH});
        Polygon(cr, g);
        cairo_fill(cr);
    });
    Composite(c, slope, [&](int x, int y) {
        const float below = static_cast<float>(y) - ground(static_cast<float>(x));
        return Mix(Hex(0x1a1c30), Hex(0x06060e), SmoothStep(0.0f, 60.0f, below));
    });
    AddRimLight(c, slope, -2, -2, Hex(0x30324e), 2);
    const Mask pines = DrawMask(kW, kH, [&](cairo_t* cr) { PineStand(cr, kW, ground, 96.0f, 13.0f, 112u, true); });
    Composite(c, pines, [](int, int) { return Hex(0x0a0a16); });
    AddRimLight(c, pines, -1, -1, Hex(0x2a2c48), 0);
    FinishPainting(c, 113u, 0.07f, 0.0f);
    return c;
}

Canvas PaintValley() {
    // A cold valley at night; a lone spire holds a blue light at picture column 220, row 85,
    // where the scene's glows are born. The view scrolls from row 0 down to row 172.
    constexpr int kW = 512, kH = 472;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x020616)}, {0.3f, Hex(0x061226)}, {0.5f, Hex(0x12283e)}, {0.62f, Hex(0x0c1628)}, {1.0f, Hex(0x04060c)}});
    AddStars(c, 201u, 300, 200.0f, 0.8f);
    AddClouds(c, 10.0f, 150.0f, 202u, 110.0f, -0.15f, Hex(0x4a6080), Hex(0x0c1424), 220.0f, 85.0f, 0.7f);
    // Beyond the lake a range of ice, ray marched and lit from high on the left, so its faces
    // turn blue-white toward the light and fall into deep steel shadow behind the ridges.
    {
        Terrain t = RangeTerrain({.ridgeScale = 6400.0f, .ridgeShift = 7.0f, .ridgeSeed = 203u, .riseFrom = 3500.0f, .riseTo = 9000.0f,
            .base = 150.0f, .peak = 6400.0f, .swell = RangeSwell{0.35f, 0.65f, 1.0f, 12000.0f, 219u}, .bump = 20.0f,
            .bumpScale = 400.0f, .bumpSeed = 204u, .rockDark = Hex(0x3a4e6e), .rockLight = Hex(0x4e6484), .rockScale = 400.0f,
            .rockSeed = 217u, .foot = Hex(0x0c1422), .footFrom = 150.0f, .footTo = 900.0f, .snow = Hex(0xb8d0ee), .snowFrom = 900.0f,
            .snowTo = 1300.0f, .snowWander = 300.0f, .snowScale = 600.0f, .snowSeed = 218u});
        t.sky = [](V3 d) { return Mix(Hex(0x2a4058), Hex(0x14243a), SmoothStep(0.0f, 0.3f, d.y)); };
        t.light = {Normalize3({-0.6f, 0.65f, -0.2f}), Rgb{0.74f, 0.88f, 1.1f}, Rgb{0.08f, 0.26f, 0.3f}};  // teal in the shadowed faces
        t.reach = {22000.0f, 500.0f, 40000.0f, 6600.0f};
        PaintTerrainView(c, t, {0.0f, 600.0f, 0.0f}, 262.0f, 400.0f, 0.0f, 100);
    }
    AddMist(c, 252.0f, 26.0f, Hex(0x2a3e58), 0.6f, 205u);
    // The spire: a crooked needle of rock leaning in from the right of the valley floor up to
    // the light, so its foot and its whole height stand clear of the blob, which rises left of
    // the centre.
    const Mask spire = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {334, 336}, {344, 250}, {250, 196}, {220, 90}, 52.0f, 7.0f);
        // A broad, low scree at the foot that runs into the bank: a single spur or a round foot
        // reads as a neck and a wing.
        NoisyBlob(cr, 336, 330, 96, 16, 0.35f, 206u);
        NoisyBlob(cr, 300, 336, 40, 9, 0.4f, 222u);
        NoisyBlob(cr, 384, 334, 34, 10, 0.4f, 223u);
        cairo_fill(cr);
    });
    ShadeBody(c, spire, 6, Hex(0x05070c), Hex(0x283a58), -0.2f, -1.0f,
              [](int x, int y) { return RockTexture(static_cast<float>(x), static_cast<float>(y), 207u, 7.0f); });
    AddRimLight(c, spire, 0, -3, Hex(0x4a80c0), 1);
    AddRimLight(c, spire, -2, -1, Hex(0x1a3050), 1);
    AddGlow(c, 220.0f, 85.0f, 170.0f, 130.0f, Rgb{0.05f, 0.12f, 0.25f}, 2.0f);
    AddGlow(c, 220.0f, 85.0f, 28.0f, 28.0f, Rgb{0.5f, 0.62f, 1.0f}, 2.0f);
    AddGlow(c, 220.0f, 85.0f, 6.0f, 6.0f, Rgb{0.8f, 0.95f, 1.0f}, 1.5f);
    // The star's rays: six soft spikes of uneven length on slants (never level, so the scroll
    // does not tick on them), and a faint ring of light around it, so the sky the scene opens on
    // is the star's and gives the eye its shape to follow.
    ForEachPixel(c, [](int x, int y, Rgb& p) {
        const float dx = static_cast<float>(x) - 220.0f, dy = static_cast<float>(y) - 85.0f;
        const float r = std::hypot(dx, dy);
        if (r < 1.0f) return;
        float rays = 0.0f;
        for (int k = 0; k < 6; ++k) {
            const float a = 0.35f + static_cast<float>(k) * 1.0471976f;
            const float along = dx * std::cos(a) + dy * std::sin(a), across = -dx * std::sin(a) + dy * std::cos(a);
            const float len = 50.0f + 70.0f * HashUnit(k, 0, 220u);
            if (along <= 0.0f) continue;
            rays += std::exp(-across * across / (1.5f + 0.02f * along)) * std::exp(-along / len);
        }
        const float ring = std::exp(-std::pow((r - 54.0f) / 7.0f, 2.0f)) * 0.08f;
        p = p + Rgb{0.45f, 0.65f, 1.0f} * (0.3f * rays + ring);
    });
    const Mask hills = RangeMask(kW, kH, 208u, 326.0f, 24.0f, 150.0f, 0.2f);
    // The far shore: low rounded hills in one soft shade, lit along their tops, so the
    // waterline reads as land and not as a row of faceted slabs.
    ShadeBody(c, hills, 8, Hex(0x070b14), Hex(0x1a2a40), -0.3f, -1.0f, [](int x, int y) {
        return 0.9f + 0.2f * Fbm(static_cast<float>(x) * 0.02f, static_cast<float>(y) * 0.05f, 209u, 3);
    });
    AddRimLight(c, hills, 0, -2, Hex(0x1e3454), 2);
    // The lake: a darker, rippled mirror of what stands above it, with the light's long
    // reflection running towards the viewer.
    for (int y = 326; y < 420; ++y) {
        const float fy = static_cast<float>(y);
        const float depth = (fy - 326.0f) / 94.0f;
        for (int x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x);
            const float ripple = Fbm(fx * 0.01f, fy * 0.3f, 210u, 3) * (3.0f + 8.0f * depth);
            const Rgb mirror = c.Sample(fx + ripple, 652.0f - fy);
            const float shore = SmoothStep(324.0f, 330.0f, fy);
            const float streak = std::exp(-std::pow((fx - 220.0f + ripple * 2.0f) / (10.0f + 20.0f * depth), 2.0f)) *
                                 Clamp01(0.5f + Fbm(fx * 0.05f, fy * 0.6f, 215u, 2) * 1.5f);
            const float shimmer = std::pow(Clamp01(0.5f + Fbm(fx * 0.02f, fy * 0.8f, 216u, 2)), 6.0f);
            // Where the blob rises out of the lake (below picture column 156), a teal light
            // in the water: the blob's own glow under and around it, as the star's column is.
            const float pool = std::exp(-std::pow((fx - 150.0f + ripple * 1.5f) / (26.0f + 36.0f * depth), 2.0f)) *
                               Clamp01(0.45f + Fbm(fx * 0.04f, fy * 0.5f, 221u, 2) * 1.2f) * SmoothStep(326.0f, 350.0f, fy);
            Rgb water = mirror * (0.36f - 0.16f * depth) + Hex(0x03060c) + Rgb{0.25f, 0.5f, 0.9f} * (streak * 0.6f) + Hex(0x1a2a44) * (shimmer * 0.6f) +
                        Rgb{0.06f, 0.34f, 0.36f} * (pool * 1.2f);
            c.at(x, y) = Mix(c.at(x, y), water, shore);
        }
    }
    // The near bank: boulders and reeds, their edges lit by the spire's light.
    const Mask bank = DrawMask(kW, kH, [](cairo_t* cr) {
        std::vector<Point> edge;
        for (int x = -10; x <= kW + 10; x += 6) {
            const float fx = static_cast<float>(x);
            edge.push_back({fx, 412.0f + 30.0f * std::fabs(fx - 300.0f) / 300.0f + 10.0f * Fbm(fx * 0.02f, 0.5f, 211u, 3)});
        }
        edge.push_back({kW + 10, kH + 10});
        edge.push_back({-10, kH + 10});
        Polygon(cr, edge);
        cairo_fill(cr);
        NoisyBlob(cr, 60, 420, 60, 34, 0.25f, 212u);
        NoisyBlob(cr, 440, 424, 44, 24, 0.25f, 218u);
        NoisyBlob(cr, 485, 430, 30, 22, 0.25f, 219u);
        cairo_fill(cr);
    });
    ShadeBody(c, bank, 6, Hex(0x020306), Hex(0x0e1826), -0.3f, -1.0f,
              [](int x, int y) { return RockTexture(static_cast<float>(x), static_cast<float>(y), 217u, 8.0f); });
    AddRimLight(c, bank, 0, -2, Hex(0x142640), 0);
    const Mask reeds = DrawMask(kW, kH, [](cairo_t* cr) {
        for (int i = 0; i < 90; ++i) {
            const float x = 100.0f + 280.0f * HashUnit(i, 0, 213u);
            const float base = 420.0f + 14.0f * HashUnit(i, 3, 213u);
            const float hgt = 24.0f + 60.0f * HashUnit(i, 1, 213u) * HashUnit(i, 4, 213u);
            const float lean = (HashUnit(i, 2, 213u) - 0.5f) * 18.0f;
            TaperedCurve(cr, {x, base}, {x + lean * 0.2f, base - hgt * 0.5f}, {x + lean * 0.6f, base - hgt * 0.8f}, {x + lean, base - hgt}, 2.6f, 0.4f);
            if (HashUnit(i, 5, 213u) > 0.75f) NoisyBlob(cr, x + lean * 0.55f, base - hgt * 0.75f, 1.8f, 6.0f, 0.0f, 214u, lean * 0.02f);
        }
        cairo_fill(cr);
    });
    Composite(c, reeds, [](int, int) { return Hex(0x020304); });
    AddRimLight(c, reeds, -1, -1, Hex(0x20406a), 0);
    FinishPainting(c, 214u, 0.07f, 0.25f);
    return c;
}

// Scene seven's keep and its crag stand this many columns right of the painting's middle.
constexpr float kKeepShift = 100.0f;

Canvas PaintLake() {
    // Seen first at twice its size around the centre, then whole: a ruined keep on a crag in the
    // middle, a lake below, mountains and a veil of aurora above.
    constexpr int kW = 1024, kH = 768;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x04060e)}, {0.3f, Hex(0x0a1424)}, {0.5f, Hex(0x14243a)}, {0.56f, Hex(0x0c1424)}, {1.0f, Hex(0x030408)}});
    AddStars(c, 401u, 900, 360.0f, 0.8f);
    // Aurora: vertical curtains swaying along the sky.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float wave = 150.0f + 60.0f * Fbm(fx * 0.002f, 0.5f, 402u, 3);
        const float d = (fy - wave) / 110.0f;
        if (d < -1.0f || d > 1.2f) return;
        const float curtain = Clamp01(0.5f + 0.8f * Fbm(fx * 0.02f + Fbm(fx * 0.003f, fy * 0.004f, 403u, 2) * 2.0f, fy * 0.002f, 404u, 4));
        const float k = std::exp(-d * d * 3.0f) * curtain * SmoothStep(-1.0f, -0.3f, d);
        p = p + Mix(Hex(0x20a070), Hex(0x5a40b0), Clamp01(0.5f - d)) * (k * 0.6f);
    });
    // A small cold crescent lit from the left, its night side fading into the aurora's sky.
    AddSoftMoon(c, 780.0f, 110.0f, 22.0f, {Hex(0xdcecf4), Hex(0x16243a), Rgb{0.08f, 0.12f, 0.16f}, -0.9f, -0.15f, -0.2f, 0.5f}, 913u);
    // Behind the lake a long range, ray marched: lit from the moon's side on the right, the
    // aurora's green in the light its hollows take from the sky.
    {
        Terrain t = RangeTerrain({.ridgeScale = 4800.0f, .ridgeShift = -3.0f, .ridgeSeed = 405u, .riseFrom = 6000.0f,
            .riseTo = 11000.0f, .base = 150.0f, .peak = 3400.0f, .swell = std::nullopt, .bump = 20.0f, .bumpScale = 400.0f,
            .bumpSeed = 406u, .rockDark = Hex(0x34465e), .rockLight = Hex(0x485a70), .rockScale = 400.0f, .rockSeed = 410u,
            .foot = Hex(0x0a1220), .footFrom = 100.0f, .footTo = 700.0f, .snow = Hex(0xc4d4ea), .snowFrom = 1500.0f, .snowTo = 1800.0f,
            .snowWander = 300.0f, .snowScale = 600.0f, .snowSeed = 411u});
        t.sky = [](V3 d) { return Mix(Hex(0x1e3046), Hex(0x0e1a2c), SmoothStep(0.0f, 0.3f, d.y)); };
        t.light = {Normalize3({0.75f, 0.45f, 0.25f}), Rgb{0.6f, 0.68f, 0.82f}, Rgb{0.12f, 0.26f, 0.28f}};
        t.reach = {26000.0f, 1000.0f, 45000.0f, 3600.0f};
        PaintTerrainView(c, t, {0.0f, 700.0f, 0.0f}, 400.0f, 800.0f, 0.0f, 150);
    }
    AddMist(c, 380.0f, 40.0f, Hex(0x2a3c58), 0.5f, 407u);
    // The crag and its keep, right of the middle where the zoom starts, so that the sphere,
    // which flies in to the middle, does not hide them.
    const Mask crag = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_translate(cr, kKeepShift, 0.0);
        // A jagged outcrop: steep on the left, stepping down to the right.
        std::vector<Point> outline;
        for (int x = 350; x <= 720; x += 4) {
            const float fx = static_cast<float>(x);
            const float d = fx < 500.0f ? (500.0f - fx) / 150.0f : (fx - 570.0f) / 150.0f;
            const float top = 306.0f + 170.0f * std::pow(Clamp01(d), 1.4f) + 26.0f * RidgedFbm(fx * 0.03f, 0.5f, 419u, 4) - 13.0f;
            outline.push_back({fx, top});
        }
        outline.push_back({720, 500});
        outline.push_back({350, 500});
        Polygon(cr, outline);
        cairo_fill(cr);
    });
    PaintRange(c, crag, {.lit = Hex(0x26324a), .shadow = Hex(0x06080e), .haze = Hex(0x0a1020), .distance = 0.0f, .lightSide = 1.0f, .depth = 200.0f},
               409u);
    // Cracked, stratified rock on the crag, so its moonlit face is stone and not a flat cut-out.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float k = crag.at(x, y);
        if (k <= 0.0f) return;
        const float rock = RockTexture(static_cast<float>(x), static_cast<float>(y), 420u, 7.0f);
        p = Mix(p, p * (0.25f + 0.7f * rock), k);
    });
    // The hill as painted, laid back over the foot of the keep so that the wall stands in it.
    const Canvas hill = c;
    // The keep's wall runs down to row 380, well inside the crag, which hides its foot.
    auto keepShape = [](bool battlements) {
        return DrawMask(kW, kH, [battlements](cairo_t* cr) {
            cairo_translate(cr, kKeepShift, 0.0);
            // Merlons 5 wide and 6 high every 10 columns along a wall top from x0 to x1.
            auto crenels = [&](std::vector<Point>& wall, float x0, float x1, float top) {
                for (float x = x0; x + 5.0f <= x1 && battlements; x += 10.0f) {
                    wall.push_back({x, top});
                    wall.push_back({x, top - 6});
                    wall.push_back({x + 5, top - 6});
                    wall.push_back({x + 5, top});
                }
            };
            // The curtain wall, stepping down the crag to the right.
            std::vector<Point> wall{{448, 380}, {448, 262}};
            crenels(wall, 448, 510, 262);
            wall.push_back({510, 262});
            wall.push_back({510, 272});
            crenels(wall, 512, 568, 272);
            wall.push_back({568, 272});
            wall.push_back({568, 380});
            Polygon(cr, wall);
            cairo_fill(cr);
            // The hall between the towers under a steep roof.
            Polygon(cr, {{502, 300}, {502, 238}, {517, 212}, {532, 238}, {532, 300}});
            cairo_fill(cr);
            // The tall tower: a corbelled gallery near its top and a tall spire.
            Polygon(cr, {{470, 300}, {470, 206}, {466, 206}, {466, 198}, {498, 198}, {498, 206}, {494, 206}, {494, 300}});
            cairo_fill(cr);
            Polygon(cr, {{464, 198}, {482, 146}, {500, 198}});
            cairo_fill(cr);
            Polygon(cr, {{481, 150}, {482, 132}, {483, 150}});
            cairo_fill(cr);
            // A small round corner tower on the left with a conical cap.
            Polygon(cr, {{440, 320}, {440, 248}, {437, 248}, {448, 226}, {459, 248}, {456, 248}, {456, 320}});
            cairo_fill(cr);
            // The broken tower on the right, a slim turret still standing on its far corner.
            Polygon(cr, {{540, 300}, {540, 228}, {548, 222}, {552, 230}, {556, 224}, {556, 210}, {554, 210}, {560, 192}, {566, 210}, {564, 210},
                         {564, 300}});
            cairo_fill(cr);
        });
    };
    const Mask keep = keepShape(true);
    // Lit as one block without the crenels, so the merlons take the wall's own colour instead
    // of a thin shaded outline of their own.
    const Mask keepLight = VolumeLight(keepShape(false), 3, 0.8f, -0.5f, 0.55f);
    // Masonry big enough for the opening's doubled texels: courses 6 rows high of staggered
    // blocks 11 wide, each its own tone, mortar a soft dark line, the top of every block
    // catching a little light.
    Composite(c, keep, [&](int x, int y) {
        const float l = keepLight.at(x, y);
        const int course = y / 6;
        const float shift = (course % 2 == 0 ? 0.0f : 5.5f) + 3.0f * HashUnit(course, 7, 418u);
        const float fxb = static_cast<float>(x) + shift;
        const int block = TruncToInt32(std::floor(fxb / 11.0f));
        const float fx = fxb - static_cast<float>(block) * 11.0f, fy = static_cast<float>(y % 6) + 0.5f;
        const float stone = SmoothStep(0.0f, 1.3f, fy) * SmoothStep(6.0f, 4.9f, fy) * SmoothStep(0.0f, 1.3f, fx) * SmoothStep(11.0f, 9.7f, fx);
        const float tone = 0.78f + 0.32f * HashUnit(block, course, 417u) + 0.12f * SmoothStep(2.5f, 1.0f, fy) * stone;
        // Rain streaks down from the battlements and damp darkening toward the foot.
        const float streak = SmoothStep(0.15f, 0.55f, Fbm(static_cast<float>(x) * 0.22f, static_cast<float>(y) * 0.012f, 419u, 3));
        const float damp = 1.0f - 0.3f * SmoothStep(300.0f, 380.0f, static_cast<float>(y));
        // Form: the towers round (dark on the left, moonlit on the right, a highlight just in
        // from the lit edge), the curtain wall a plane turning slightly toward the moon.
        const float px = static_cast<float>(x) - kKeepShift, py = static_cast<float>(y);
        auto round = [&](float left, float width) {
            const float u = Clamp01((px - left) / width);
            return 0.45f + 0.75f * std::pow(u, 1.2f) - 0.25f * SmoothStep(0.85f, 1.0f, u);
        };
        float form = 0.75f + 0.3f * Clamp01((px - 448.0f) / 120.0f);
        if (px >= 466.0f && px <= 498.0f && py < 262.0f) form = round(466.0f, 32.0f - 4.0f * SmoothStep(206.0f, 198.0f, py));
        if (px >= 540.0f && px <= 564.0f && py < 272.0f) form = round(540.0f, 24.0f);
        if (px >= 437.0f && px <= 459.0f && py < 262.0f) form = round(437.0f, 22.0f);
        // Roofs and spire: slate, lit on the moon's side of the ridge, dark on the other.
        const bool roof = (py < 198.0f && px > 462.0f && px < 502.0f) || (py < 248.0f && px < 462.0f) || (py < 238.0f && px > 500.0f && px < 534.0f) ||
                          (py < 210.0f && px > 550.0f);
        if (roof) {
            const float ridge = py < 198.0f && px < 502.0f ? 482.0f : (px < 462.0f ? 448.0f : (px < 534.0f ? 517.0f : 560.0f));
            return Mix(Hex(0x0a0c16), Hex(0x3a4660), l) * (px > ridge ? 1.15f : 0.45f) * (0.9f + 0.15f * HashUnit(x / 3, y / 2, 422u));
        }
        return Mix(Hex(0x080a10), Hex(0x46506a), l * l) * (tone * (0.6f + 0.4f * stone) * (1.0f - 0.28f * streak) * damp * form);
    });
    // Moonlight from the right: a rim fading over the last three columns of every right edge.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float m = keep.at(x, y);
            if (m <= 0.0f) continue;
            const float k = 0.35f * (1.0f - keep.Get(x + 1, y)) + 0.2f * (1.0f - keep.Get(x + 2, y)) +
                            0.1f * (1.0f - keep.Get(x + 3, y));
            c.at(x, y) = c.at(x, y) + Hex(0x6a84a8) * (k * m);
        }
    Composite(c, crag, [&](int x, int y) { return hill.at(x, y); });
    // Lit windows: arched, deep-set, warm inside, a glow spilling onto the stone round them.
    Point windows[] = {{482, 216}, {482, 248}, {448, 262}, {517, 250}, {552, 250}, {522, 290}, {506, 286}};
    for (Point& w : windows) w.x += kKeepShift;
    const Mask panes = DrawMask(kW, kH, [&](cairo_t* cr) {
        for (const Point w : windows) {
            cairo_rectangle(cr, w.x - 2.5, w.y - 2, 5, 7);
            cairo_arc(cr, w.x, w.y - 2, 2.5, 3.1415926, 6.2831853);
            cairo_fill(cr);
        }
    });
    for (const Point w : windows) AddGlow(c, w.x, w.y, 24.0f, 24.0f, Rgb{0.12f, 0.07f, 0.02f}, 2.0f);
    Composite(c, panes, [&](int x, int y) {
        float best = 1e9f;
        for (const Point w : windows) best = std::min(best, std::hypot(static_cast<float>(x) - w.x, static_cast<float>(y) - w.y));
        return Mix(Hex(0xffd890), Hex(0xc0601c), Clamp01(best / 5.0f));
    });
    // The far shore: a low, gently rolling bank, so that with its reflection it makes a soft
    // dark seam across the lake and not a row of teeth.
    Mask shore = RangeMask(kW, kH, 410u, 476.0f, 16.0f, 210.0f, 0.45f);
    Blur(shore, 2);
    Composite(c, shore, [](int x, int y) {
        return Mix(Hex(0x1a2438), Hex(0x080c16), SmoothStep(462.0f, 482.0f, static_cast<float>(y))) *
               (0.85f + 0.3f * Fbm(static_cast<float>(x) * 0.05f, static_cast<float>(y) * 0.1f, 411u, 2));
    });
    // The lake mirrors the sky, broken into ripples that widen toward the viewer, the image
    // drawn out downwards and darkening with distance from the shore.
    const Canvas above = c;
    for (int y = 460; y < 700; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float fy = static_cast<float>(y), away = Clamp01((fy - 478.0f) / 220.0f);
            const float ripple = Fbm(static_cast<float>(x) * 0.02f, fy * 0.35f, 412u, 3) * (5.0f + 14.0f * away);
            const float sy = 956.0f - fy;
            const Rgb mirror = (above.Sample(static_cast<float>(x) + ripple, sy) * 2.0f + above.Sample(static_cast<float>(x) + ripple, sy - 3.0f) +
                                above.Sample(static_cast<float>(x) + ripple, sy + 3.0f)) * (0.25f * (1.0f - 0.35f * away));
            // The water begins over a wavering, soft band instead of one straight line, which the
            // scene's row-by-row scroll would show ticking.
            const float edge = 478.0f + 8.0f * Fbm(static_cast<float>(x) * 0.01f, 0.3f, 421u, 3);
            const float k = SmoothStep(edge - 6.0f, edge + 14.0f, static_cast<float>(y));
            c.at(x, y) = Mix(c.at(x, y), mirror * 0.5f, k);
        }
    }
    const Mask front = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 120, 760, 300, 90, 0.25f, 413u);
        NoisyBlob(cr, 930, 740, 250, 110, 0.25f, 414u);
        cairo_fill(cr);
        PineStand(cr, 330, [](float x) { return 690.0f + x * 0.15f; }, 130.0f, 34.0f, 415u);
    });
    Composite(c, front, [](int, int) { return Hex(0x020306); });
    AddRimLight(c, front, 2, -2, Hex(0x1a2a44), 0);
    FinishPainting(c, 416u, 0.06f, 0.3f);
    return c;
}

namespace {

// A bear sitting on its haunches seen from the side, facing `facing` (+1 right, -1 left), its
// seat at (x, y): heavy rump, shoulder hump, low head with a long snout, thick forelegs. Drawn
// in three pieces (0 body, 1 head, 2 foreleg) so that each gets its own shading and edge.
void BearPath(cairo_t* cr, int piece, float x, float y, float s, float facing, unsigned seed) {
    auto px = [&](float dx) { return x + dx * s * facing; };
    auto py = [&](float dy) { return y + dy * s; };
    if (piece == 0) {
        NoisyBlob(cr, px(-10), py(-50), 60 * s, 52 * s, 0.05f, seed);                          // rump
        NoisyBlob(cr, px(18), py(-84), 46 * s, 58 * s, 0.05f, seed + 1u, -0.3f * facing);     // chest
        NoisyBlob(cr, px(4), py(-118), 40 * s, 30 * s, 0.05f, seed + 2u);                      // hump
        NoisyBlob(cr, px(28), py(-8), 30 * s, 10 * s, 0.05f, seed + 5u);                       // hind foot
    } else if (piece == 1) {
        NoisyBlob(cr, px(50), py(-124), 26 * s, 22 * s, 0.05f, seed + 3u, 0.2f * facing);     // head
        TaperedCurve(cr, {px(60), py(-126)}, {px(70), py(-124)}, {px(80), py(-119)}, {px(88), py(-114)}, 28 * s, 17 * s);  // snout
        cairo_new_sub_path(cr);
        cairo_arc(cr, px(40), py(-144), 8 * s, 0, 6.2831853);                                  // ears
        cairo_new_sub_path(cr);
        cairo_arc(cr, px(54), py(-144), 7 * s, 0, 6.2831853);
    } else {
        // Foreleg bent at the elbow, the forearm reaching down and forward to a broad paw
        // with three claws resting on the ground.
        TaperedCurve(cr, {px(30), py(-96)}, {px(40), py(-78)}, {px(50), py(-62)}, {px(54), py(-50)}, 32 * s, 24 * s);
        NoisyBlob(cr, px(53), py(-50), 12 * s, 12 * s, 0.05f, seed + 6u);                      // elbow
        TaperedCurve(cr, {px(54), py(-50)}, {px(50), py(-36)}, {px(50), py(-20)}, {px(56), py(-8)}, 22 * s, 17 * s);
        NoisyBlob(cr, px(60), py(-5), 15 * s, 7 * s, 0.05f, seed + 4u);                        // fore paw
        for (int k = 0; k < 3; ++k) {
            const float cx = 68.0f + 4.0f * static_cast<float>(k), cy = -8.0f + 2.5f * static_cast<float>(k);
            TaperedCurve(cr, {px(cx), py(cy)}, {px(cx + 3), py(cy + 1)}, {px(cx + 5), py(cy + 3)}, {px(cx + 6), py(cy + 5)}, 3.0f * s, 0.6f);
        }
    }
}

// A wolf sitting upright seen from the side, facing `facing`, its seat at (x, y): lean haunch,
// deep chest, long neck, pointed ears, a long muzzle and a brush of a tail curled on the ground;
// pieces as for the bear (0 body and tail, 1 neck and head, 2 forelegs).
void WolfPath(cairo_t* cr, int piece, float x, float y, float s, float facing, unsigned seed) {
    auto px = [&](float dx) { return x + dx * s * facing; };
    auto py = [&](float dy) { return y + dy * s; };
    auto P = [&](float dx, float dy) { return Point{px(dx), py(dy)}; };
    if (piece == 0) {
        NoisyBlob(cr, px(-10), py(-28), 32 * s, 28 * s, 0.05f, seed);                         // haunch
        NoisyBlob(cr, px(12), py(-64), 21 * s, 38 * s, 0.05f, seed + 1u, -0.35f * facing);    // chest
        NoisyBlob(cr, px(10), py(-5), 22 * s, 6 * s, 0.05f, seed + 2u);                        // hind foot
        TaperedCurve(cr, P(-34, -14), P(-42, 0), P(-12, 3), P(18, -1), 18 * s, 5 * s);         // tail round the feet
    } else if (piece == 1) {
        TaperedCurve(cr, P(12, -90), P(18, -104), P(24, -113), P(31, -120), 28 * s, 20 * s);  // neck
        NoisyBlob(cr, px(36), py(-122), 15 * s, 12 * s, 0.05f, seed + 3u, 0.2f * facing);      // skull
        TaperedCurve(cr, P(44, -122), P(53, -119), P(62, -115), P(72, -111), 13 * s, 5 * s);   // muzzle
        Polygon(cr, {P(25, -127), P(28, -149), P(37, -130)});                                   // ears
        Polygon(cr, {P(34, -131), P(40, -151), P(45, -128)});
    } else {
        for (int k = 0; k < 2; ++k) {
            const float o = 9.0f * static_cast<float>(k);
            TaperedCurve(cr, P(16 + o, -66), P(20 + o, -46), P(23 + o, -26), P(26 + o, -5), 12 * s, 7 * s);
            NoisyBlob(cr, px(30 + o), py(-4), 8 * s, 4.5f * s, 0.05f, seed + 4u + static_cast<unsigned>(k));
        }
    }
}

}  // namespace

Canvas PaintBears() {
    // A brown bear and a grey wolf by a camp fire under an old tree. The pan runs from the lower half (the
    // bears and the fire) up to the top (the moon, the tree's crown in the upper right); the
    // names fade in over the calm left side, the figure hops on the right, and the closing card
    // settles on the plain dark sky below the moon (picture columns 79 ... 434, rows 61 ... 239).
    constexpr int kW = 512, kH = 600;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x04051a)}, {0.2f, Hex(0x080a22)}, {0.45f, Hex(0x161a34)}, {0.62f, Hex(0x2a2242)}, {0.78f, Hex(0x140f1c)}, {1.0f, Hex(0x070508)}});
    AddMilkyWay(c, {140.0f, 400.0f}, {560.0f, 220.0f}, 40.0f, 816u, 0.45f);
    AddStars(c, 801u, 300, 380.0f, 0.6f);
    // The sky the closing card settles on, darkened round the card so that its letters, which
    // the scene's fade holds below half brightness, stand on near black.
    ForEachPixel(c, [](int x, int y, Rgb& p) {
        const float fy = static_cast<float>(y), dx = (static_cast<float>(x) - 256.0f) / 420.0f;
        const float band = SmoothStep(30.0f, 110.0f, fy) * SmoothStep(330.0f, 210.0f, fy) * (1.0f - dx * dx);
        p = p * (1.0f - 0.65f * band);
    });
    // A low amber harvest moon, waxing gibbous, lit from the upper right: warm where the earlier
    // scenes' moons are cold, its night side still showing the disc in earthlight.
    AddSoftMoon(c, 300.0f, 30.0f, 25.0f, {Hex(0xf4d2a0), Hex(0x3a2a30), Rgb{0.2f, 0.13f, 0.07f}, 0.72f, -0.3f, 0.62f, 1.0f}, 914u);
    // A veil of cloud drifting over the moon, warm where it is thin and the moon shines through,
    // fading out toward the left where the names stand.
    {
        Canvas veil = c;
        AddClouds(veil, -10.0f, 110.0f, 827u, 80.0f, 0.06f, Hex(0xe8c8a0), Hex(0x2a2440), 300.0f, 30.0f, 0.7f);
        ForEachPixel(c, [&](int x, int y, Rgb& p) { p = Mix(p, veil.at(x, y), SmoothStep(150.0f, 300.0f, static_cast<float>(x))); });
    }
    AddClouds(c, 250.0f, 360.0f, 802u, 100.0f, -0.25f, Hex(0x7a7494), Hex(0x141426), 300.0f, 30.0f, 0.5f);
    // Rolling wooded hills rather than peaks, crossing on diagonals (a far ridge falling to the
    // right, a near one rising towards the tree) with haze between them, so the slow pan never
    // crosses a level crest; their pines in loose clumps a little darker than the hills.
    auto farTop = [](float x) { return 344.0f + 0.24f * x - 26.0f * (0.5f + 0.5f * Fbm(x / 180.0f, 0.7f, 821u, 3)); };
    const Mask farHills = RidgeMask(kW, kH, farTop);
    // Close to the sky's own value, its crest soft: the faintest of the edges the pan crosses.
    Mask softFar = farHills;
    Blur(softFar, 2);
    Composite(c, softFar, [&](int x, int y) {
        const float below = static_cast<float>(y) - farTop(static_cast<float>(x));
        return Mix(Hex(0x2c2648), Hex(0x221c3a), SmoothStep(0.0f, 60.0f, below));
    });
    AddMist(c, 420.0f, 30.0f, Hex(0x30284a), 0.5f, 823u);
    auto hillTop = [](float x) { return 462.0f - 0.14f * x - 40.0f * (0.5f + 0.5f * Fbm(x / 240.0f, 0.2f, 803u, 3)); };
    const Mask hills = RidgeMask(kW, kH, hillTop);
    PaintRange(c, hills, {.lit = Hex(0x2e2a50), .shadow = Hex(0x1b152e), .haze = Hex(0x241c36), .distance = 0.3f, .lightSide = 1.0f, .depth = 90.0f},
               804u);
    const Mask wood = DrawMask(kW, kH, [&](cairo_t* cr) { PineStand(cr, kW, hillTop, 26.0f, 9.0f, 820u); });
    Composite(c, wood, [](int, int) { return Hex(0x171228); });
    AddRimLight(c, wood, 0, -1, Hex(0x1e1c3a), 0);
    AddMist(c, 450.0f, 34.0f, Hex(0x2e2440), 0.5f, 805u);
    const float fx = 300.0f, fy = 512.0f;
    // The ground, its far edge fading into the hills' haze rather than ending on a line.
    auto groundTop = [](float x) { return 496.0f + 8.0f * Fbm(x / 90.0f, 0.4f, 806u, 3) + 0.03f * (x - 256.0f); };
    const Mask ground = RidgeMask(kW, kH, groundTop);
    Composite(c, ground, [&](int x, int y) {
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        const float d = std::hypot(px - fx, (py - fy) * 2.5f) / 200.0f;
        const float far = SmoothStep(groundTop(px) + 26.0f, groundTop(px), py);
        const Rgb earth = Mix(Hex(0x0e0a0c), Hex(0x5a2c14), std::exp(-d * d * 2.0f)) * RockTexture(px, py, 807u, 7.0f);
        return Mix(earth, c.at(x, y), far * 0.65f);
    });
    // Grass tufts along the ground.
    const Mask grass = DrawMask(kW, kH, [](cairo_t* cr) {
        for (int i = 0; i < 120; ++i) {
            const float x = HashUnit(i, 0, 817u) * kW, y = 500.0f + 90.0f * HashUnit(i, 1, 817u);
            const float h = 8.0f + 16.0f * HashUnit(i, 2, 817u), lean = (HashUnit(i, 3, 817u) - 0.5f) * 10.0f;
            TaperedCurve(cr, {x, y}, {x + lean * 0.2f, y - h * 0.5f}, {x + lean * 0.6f, y - h * 0.8f}, {x + lean, y - h}, 2.5f, 0.3f);
        }
        cairo_fill(cr);
    });
    Composite(c, grass, [](int, int) { return Hex(0x0c0808); });
    AddRimLight(c, grass, -1, 0, Rgb{0.16f, 0.07f, 0.02f}, 0);
    // The fire's smoke and sparks rise through the whole sky the pan climbs, drifting right on
    // the air toward the tree, so the fire stays under every credit: a thin warm plume lit from
    // below, fading as it climbs, and sparks thinning out with height, clear of the left side
    // where the names stand and dim where the closing card settles.
    auto plumeX = [](float y) { return 300.0f + 0.0009f * (512.0f - y) * (512.0f - y) + 14.0f * Fbm(y * 0.01f, 3.0f, 824u, 3); };
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fy = static_cast<float>(y);
        if (fy > 500.0f) return;
        const float rise = (512.0f - fy) / 512.0f;
        const float d = (static_cast<float>(x) - plumeX(fy)) / (10.0f + 60.0f * rise);
        const float n = Clamp01(0.5f + Fbm(static_cast<float>(x) * 0.02f, fy * 0.015f, 825u, 4));
        const float below = SmoothStep(200.0f, 320.0f, fy);  // thinned out before the card's rows
        p = p + Mix(Rgb{0.34f, 0.16f, 0.07f}, Rgb{0.14f, 0.11f, 0.16f}, std::sqrt(rise)) * (std::exp(-d * d) * n * 0.95f * std::sqrt(1.0f - rise) * below);
    });
    for (int i = 0; i < 90; ++i) {
        const float h = std::pow(HashUnit(i, 0, 826u), 1.6f);
        const float y = 470.0f - 470.0f * h;
        const float x = plumeX(y) + (HashUnit(i, 1, 826u) - 0.5f) * (30.0f + 140.0f * h);
        const float calm = (y > 60.0f && y < 240.0f && x > 79.0f && x < 434.0f) ? 0.35f : 1.0f;
        const float b = (0.35f + 0.65f * HashUnit(i, 2, 826u)) * (1.0f - 0.7f * h) * calm;
        AddGlow(c, x, y, 1.6f, 1.6f, Rgb{1.0f, 0.75f, 0.35f} * b, 1.5f);
        AddGlow(c, x, y, 6.0f, 6.0f, Rgb{0.3f, 0.12f, 0.03f} * b, 2.0f);
    }
    // The tree: trunk on the right edge, boughs tapering up and out into the crown in the upper
    // right corner.
    const Mask tree = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {470, 560}, {458, 430}, {478, 300}, {452, 170}, 62.0f, 30.0f);
        TaperedCurve(cr, {456, 200}, {440, 140}, {430, 90}, {424, 44}, 20.0f, 3.0f);
        TaperedCurve(cr, {452, 180}, {470, 130}, {490, 90}, {520, 50}, 22.0f, 4.0f);
        TaperedCurve(cr, {454, 176}, {448, 120}, {446, 70}, {440, 20}, 16.0f, 2.5f);
        TaperedCurve(cr, {432, 100}, {418, 70}, {408, 40}, {396, 12}, 7.0f, 1.2f);
        TaperedCurve(cr, {462, 330}, {486, 300}, {500, 290}, {530, 282}, 14.0f, 2.0f);
        TaperedCurve(cr, {476, 540}, {496, 550}, {510, 554}, {540, 558}, 20.0f, 6.0f);
        TaperedCurve(cr, {462, 532}, {440, 546}, {420, 552}, {392, 556}, 16.0f, 4.0f);
        cairo_fill(cr);
    });
    ShadeBody(c, tree, 8, Hex(0x08060a), Hex(0x3a2a30), -0.7f, -0.3f, [](int x, int y) {
        return 0.75f + 0.45f * Fbm(static_cast<float>(x) * 0.06f, static_cast<float>(y) * 0.012f, 810u, 4);
    });
    AddRimLight(c, tree, -3, -2, Hex(0x3a3860), 1);
    AddRimLight(c, tree, -4, 3, Rgb{0.3f, 0.13f, 0.03f}, 1);
    // The crown: clusters of leaves of very different sizes at the boughs' ends, each a loose
    // ball of single leaves, thinning at its edge so the sky shows between them.
    struct Clump {
        float x, y, r;
    };
    // The big clumps sit on the boughs' ends, smaller ones scatter around them.
    // All of it right of column 430 below row 50, clear of the closing card's title.
    std::vector<Clump> clumps{{424, 40, 20}, {396, 14, 14}, {450, 22, 28}, {520, 50, 28}, {468, 140, 24}, {452, 96, 16}, {500, 100, 20}};
    for (int i = 0; i < 24; ++i) {
        const float a = HashUnit(i, 0, 808u), b = HashUnit(i, 1, 808u);
        clumps.push_back({446.0f + 80.0f * a, 4.0f + 160.0f * b * (0.4f + 0.6f * a), 8.0f + 22.0f * std::pow(HashUnit(i, 2, 808u), 1.5f)});
    }
    const Mask leaves = DrawMask(kW, kH, [&](cairo_t* cr) {
        int k = 0;
        for (const Clump& cl : clumps) {
            const int count = TruncToInt32(cl.r * cl.r * 0.35f);
            for (int n = 0; n < count; ++n, ++k) {
                const float ang = HashUnit(k, 3, 808u) * 6.2831853f, rad = cl.r * std::sqrt(HashUnit(k, 4, 808u));
                NoisyBlob(cr, cl.x + std::cos(ang) * rad, cl.y + std::sin(ang) * rad * 0.8f, 3.2f, 1.6f, 0.1f, 831u, ang + 0.8f);
            }
        }
        cairo_fill(cr);
    });
    // Moonlit from the upper left: each clump lit on that side, dark underneath.
    Composite(c, leaves, [&](int x, int y) {
        float light = 0.0f;
        for (const Clump& cl : clumps) {
            const float dx = (static_cast<float>(x) - cl.x) / cl.r, dy = (static_cast<float>(y) - cl.y) / cl.r;
            const float d2 = dx * dx + dy * dy;
            if (d2 < 1.4f) light = std::max(light, Clamp01(0.45f - 0.55f * (dx * 0.6f + dy * 0.8f)) * Clamp01(1.4f - d2));
        }
        const float n = 0.8f + 0.4f * HashUnit(x / 3, y / 2, 818u);
        return Mix(Hex(0x05060c), Hex(0x384062), light) * n;
    });
    AddRimLight(c, leaves, -1, -1, Hex(0x2a3050), 0);
    // The bear (left) and the wolf (right), lit warm from the fire between them and cool from
    // the moon behind; body, then head, then foreleg, each over the last.
    struct Beast {
        float x, y, s, facing;
        unsigned seed;
        bool wolf;
        Rgb dark, lit;
        float furAngle;
    };
    const Beast beasts[] = {{190.0f, 526.0f, 0.95f, 1.0f, 811u, false, Hex(0x140a08), Hex(0x6e4430), 1.3f},
                            {398.0f, 530.0f, 1.05f, -1.0f, 812u, true, Hex(0x121218), Hex(0x62646e), 1.9f}};
    for (const Beast& b : beasts) {
        for (int piece = 0; piece < 3; ++piece) {
            const Mask m = DrawMask(kW, kH, [&](cairo_t* cr) {
                (b.wolf ? WolfPath : BearPath)(cr, piece, b.x, b.y, b.s, b.facing, b.seed);
                cairo_fill(cr);
            });
            const Mask light = VolumeLight(m, piece == 0 ? 12 : 6, b.facing * 0.6f, 0.1f, 0.5f);
            Composite(c, m, [&](int x, int y) {
                const float toFire = Clamp01(1.0f - std::fabs(static_cast<float>(x) - fx) / 170.0f);
                const float l = light.at(x, y);
                const float fur = FurTexture(static_cast<float>(x), static_cast<float>(y), 813u + static_cast<unsigned>(piece), b.furAngle + 0.4f * static_cast<float>(piece));
                Rgb col = Mix(b.dark, b.lit, l * l) * (fur * fur);
                return col + Rgb{0.36f, 0.13f, 0.04f} * (toFire * l * l);
            });
            AddRimLight(c, m, TruncToInt32(3.0f * b.facing), 0, Rgb{0.7f, 0.32f, 0.08f} * (piece == 0 ? 0.7f : 1.0f), 1);
            AddRimLight(c, m, TruncToInt32(-2.0f * b.facing), -3, Hex(0x3a3c64), 1);
        }
    }
    // Eyes glinting in the firelight.
    for (const Beast& b : beasts)
        AddGlow(c, b.x + (b.wolf ? 42.0f : 60.0f) * b.s * b.facing, b.y - (b.wolf ? 124.0f : 130.0f) * b.s, 2.0f, 2.0f, Rgb{1.0f, 0.7f, 0.3f}, 1.5f);
    AddCampfire(c, fx, fy, 44.0f, 52.0f, 814u);
    FinishPainting(c, 815u, 0.07f, 0.3f);
    return c;
}
