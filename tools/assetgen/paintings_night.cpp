// The moonlit paintings: the opening sky, the valley of scene three, the lake of scene seven and
// the bears of scene eight.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"

Canvas PaintMoonSky() {
    // Panned from the bottom (mountains) to the top (clouded moon): every 300-row window holds a
    // picture of its own: moon and clouds, stars and high wisps, a glowing horizon, the ranges.
    constexpr int kW = 512, kH = 1280;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x090b1e)}, {0.25f, Hex(0x10142e)}, {0.55f, Hex(0x1a1d3c)}, {0.78f, Hex(0x2c2a4c)}, {0.86f, Hex(0x453a58)},
                    {1.0f, Hex(0x1a1424)}});
    AddStars(c, 101u, 900, 1000.0f, 0.9f);
    AddMoon(c, 330.0f, 150.0f, 34.0f, Hex(0xf2ead2), 1.0f);
    AddClouds(c, 40.0f, 330.0f, 102u, 120.0f, -0.02f, Hex(0xb8b4c8), Hex(0x1a1a30), 330.0f, 150.0f, 0.9f);
    AddClouds(c, 380.0f, 620.0f, 103u, 160.0f, -0.22f, Hex(0x6a6a8c), Hex(0x151630), 330.0f, 150.0f, 0.6f);
    AddClouds(c, 700.0f, 900.0f, 104u, 200.0f, -0.25f, Hex(0x5a5070), Hex(0x201c36), 330.0f, 150.0f, 0.5f);
    // A glow over the far horizon, where the moon's light gathers in the haze.
    AddGlow(c, 300.0f, 1080.0f, 420.0f, 160.0f, Rgb{0.12f, 0.09f, 0.12f}, 2.0f);
    const Mask far = RangeMask(kW, kH, 105u, 1090.0f, 190.0f, 170.0f);
    PaintRange(c, far, Hex(0x48466c), Hex(0x2a2a48), 900.0f, 1100.0f, 106u, Hex(0x6e6c90), 2, -2);
    AddMist(c, 1110.0f, 40.0f, Hex(0x4a4666), 0.55f, 107u);
    const Mask mid = RangeMask(kW, kH, 108u, 1180.0f, 150.0f, 120.0f);
    PaintRange(c, mid, Hex(0x24243e), Hex(0x121222), 1040.0f, 1200.0f, 109u, Hex(0x4a4a70), 2, -2);
    AddMist(c, 1200.0f, 30.0f, Hex(0x302e4a), 0.4f, 110u);
    auto ground = [](float x) { return 1236.0f - 24.0f * Fbm(x / 140.0f, 0.3f, 111u, 3); };
    const Mask near = DrawMask(kW, kH, [&](cairo_t* cr) {
        std::vector<Point> g;
        for (int x = 0; x <= kW; x += 4) g.push_back({static_cast<float>(x), ground(static_cast<float>(x))});
        g.push_back({kW, kH});
        g.push_back({0, kH});
        Polygon(cr, g);
        cairo_fill(cr);
        PineRow(cr, kW, ground, 70.0f, 22.0f, 112u);
    });
    Composite(c, near, [](int, int) { return Hex(0x06060c); });
    AddRimLight(c, near, 1, -1, Hex(0x2a2a44), 0);
    FinishPainting(c, 113u, 0.07f, 0.0f);
    return c;
}

Canvas PaintValley() {
    // A cold valley at night; a lone spire holds a blue light at picture column 220, row 85,
    // where the scene's glows are born. The view scrolls from row 0 down to row 172.
    constexpr int kW = 512, kH = 472;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x060a18)}, {0.3f, Hex(0x0e1a2c)}, {0.5f, Hex(0x1c2e40)}, {0.62f, Hex(0x10182a)}, {1.0f, Hex(0x05070e)}});
    AddStars(c, 201u, 300, 200.0f, 0.8f);
    AddClouds(c, 10.0f, 150.0f, 202u, 110.0f, -0.15f, Hex(0x4a6080), Hex(0x0c1424), 220.0f, 85.0f, 0.7f);
    const Mask far = RangeMask(kW, kH, 203u, 250.0f, 110.0f, 130.0f);
    PaintRange(c, far, Hex(0x2a3c54), Hex(0x18243a), 150.0f, 260.0f, 204u, Hex(0x5a80a8), -2, -2);
    AddMist(c, 252.0f, 26.0f, Hex(0x2a3e58), 0.6f, 205u);
    // The spire: a thin crooked needle of rock from the valley floor to the light.
    const Mask spire = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {214, 330}, {226, 250}, {212, 160}, {220, 88}, 44.0f, 5.0f);
        cairo_fill(cr);
        NoisyBlob(cr, 216, 300, 60, 26, 0.15f, 206u);
        cairo_fill(cr);
    });
    PaintRange(c, spire, Hex(0x141c2c), Hex(0x0a0e18), 88.0f, 320.0f, 207u, Hex(0x4070b0), 1, -3);
    AddGlow(c, 220.0f, 85.0f, 150.0f, 120.0f, Rgb{0.05f, 0.12f, 0.25f}, 2.0f);
    AddGlow(c, 220.0f, 85.0f, 26.0f, 26.0f, Rgb{0.3f, 0.6f, 1.0f}, 2.0f);
    AddGlow(c, 220.0f, 85.0f, 6.0f, 6.0f, Rgb{0.8f, 0.95f, 1.0f}, 1.5f);
    const Mask hills = RangeMask(kW, kH, 208u, 318.0f, 60.0f, 90.0f);
    PaintRange(c, hills, Hex(0x101a28), Hex(0x080c16), 260.0f, 330.0f, 209u, Hex(0x2a4a70), -1, -2);
    // The lake: a darker, rippled mirror of what stands above it.
    for (int y = 320; y < 410; ++y) {
        const float depth = static_cast<float>(y - 320) / 90.0f;
        for (int x = 0; x < kW; ++x) {
            const float ripple = Fbm(static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.25f, 210u, 3) * 6.0f;
            const Rgb mirror = c.Sample(static_cast<float>(x) + ripple, 640.0f - static_cast<float>(y));
            const float shore = SmoothStep(318.0f, 324.0f, static_cast<float>(y)) * (1.0f - SmoothStep(400.0f, 410.0f, static_cast<float>(y)));
            c.at(x, y) = Mix(c.at(x, y), mirror * (0.55f - 0.25f * depth) + Hex(0x04080e), shore);
        }
    }
    const Mask bank = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 90, 470, 220, 80, 0.2f, 211u);
        NoisyBlob(cr, 470, 455, 150, 70, 0.25f, 212u);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.5);
        for (int i = 0; i < 40; ++i) {
            const float x = 10.0f + static_cast<float>(i) * 7.0f + 6.0f * HashUnit(i, 0, 213u);
            const float hgt = 30.0f + 50.0f * HashUnit(i, 1, 213u);
            TaperedCurve(cr, {x, 420}, {x + 2, 420 - hgt * 0.5f}, {x + 6, 420 - hgt * 0.8f}, {x + 10 * HashUnit(i, 2, 213u), 420 - hgt}, 3.0f, 0.5f);
        }
        cairo_fill(cr);
    });
    Composite(c, bank, [](int, int) { return Hex(0x03050a); });
    AddRimLight(c, bank, 0, -2, Hex(0x1a3050), 0);
    FinishPainting(c, 214u, 0.07f, 0.25f);
    return c;
}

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
        p = p + Mix(Hex(0x1a8a6a), Hex(0x4a40a0), Clamp01(0.5f - d)) * (k * 0.45f);
    });
    AddMoon(c, 780.0f, 110.0f, 22.0f, Hex(0xdfe6f0), 0.8f);
    const Mask far = RangeMask(kW, kH, 405u, 380.0f, 170.0f, 200.0f);
    PaintRange(c, far, Hex(0x253850), Hex(0x142030), 220.0f, 390.0f, 406u, Hex(0x4a6a90), 3, -2);
    AddMist(c, 380.0f, 40.0f, Hex(0x2a3c58), 0.5f, 407u);
    // The crag and its keep, in the middle where the zoom starts.
    const Mask crag = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 520, 420, 150, 130, 0.18f, 408u);
        cairo_fill(cr);
        Polygon(cr, {{470, 330}, {472, 236}, {466, 236}, {466, 222}, {478, 222}, {478, 230}, {488, 230}, {488, 222}, {500, 222}, {500, 236},
                     {496, 236}, {498, 300}, {540, 300}, {542, 262}, {552, 256}, {562, 262}, {564, 320}, {590, 340}});
        cairo_fill(cr);
    });
    PaintRange(c, crag, Hex(0x161e2c), Hex(0x0a0e16), 230.0f, 520.0f, 409u, Hex(0x506a90), 3, -2);
    // Lit windows of the keep.
    AddGlow(c, 484.0f, 258.0f, 7.0f, 9.0f, Rgb{0.9f, 0.6f, 0.25f}, 1.5f);
    AddGlow(c, 484.0f, 258.0f, 40.0f, 40.0f, Rgb{0.12f, 0.07f, 0.03f}, 2.0f);
    AddGlow(c, 552.0f, 282.0f, 4.0f, 6.0f, Rgb{0.8f, 0.5f, 0.2f}, 1.5f);
    const Mask shore = RangeMask(kW, kH, 410u, 470.0f, 40.0f, 80.0f);
    PaintRange(c, shore, Hex(0x0c1220), Hex(0x060810), 430.0f, 480.0f, 411u, Hex(0x2a3a58), 2, -2);
    // The lake mirrors the sky, broken into ripples.
    for (int y = 478; y < 700; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float ripple = Fbm(static_cast<float>(x) * 0.006f, static_cast<float>(y) * 0.12f, 412u, 3) * 10.0f;
            const Rgb mirror = c.Sample(static_cast<float>(x) + ripple, 956.0f - static_cast<float>(y));
            const float k = SmoothStep(476.0f, 482.0f, static_cast<float>(y));
            c.at(x, y) = Mix(c.at(x, y), mirror * 0.5f, k);
        }
    }
    const Mask front = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 120, 760, 300, 90, 0.25f, 413u);
        NoisyBlob(cr, 930, 740, 250, 110, 0.25f, 414u);
        cairo_fill(cr);
        PineRow(cr, 330, [](float x) { return 690.0f + x * 0.15f; }, 120.0f, 40.0f, 415u);
    });
    Composite(c, front, [](int, int) { return Hex(0x020306); });
    AddRimLight(c, front, 2, -2, Hex(0x1a2a44), 0);
    FinishPainting(c, 416u, 0.06f, 0.3f);
    return c;
}

namespace {

// A sitting bear seen from the side, facing `facing` (+1 right, -1 left), its feet at (x, y).
void BearPath(cairo_t* cr, float x, float y, float s, float facing, unsigned seed) {
    NoisyBlob(cr, x, y - 62 * s, 56 * s, 66 * s, 0.06f, seed, -0.15f * facing);             // body
    NoisyBlob(cr, x + 30 * s * facing, y - 128 * s, 32 * s, 29 * s, 0.05f, seed + 1u);      // head
    NoisyBlob(cr, x + 58 * s * facing, y - 120 * s, 17 * s, 12 * s, 0.05f, seed + 2u);      // snout
    NoisyBlob(cr, x + 14 * s * facing, y - 154 * s, 10 * s, 10 * s, 0.04f, seed + 3u);      // ears
    NoisyBlob(cr, x + 40 * s * facing, y - 156 * s, 9 * s, 9 * s, 0.04f, seed + 4u);
    NoisyBlob(cr, x + 34 * s * facing, y - 14 * s, 30 * s, 15 * s, 0.05f, seed + 5u);       // hind paw
    NoisyBlob(cr, x + 40 * s * facing, y - 60 * s, 14 * s, 36 * s, 0.05f, seed + 6u, 0.5f * facing);  // fore leg
}

}  // namespace

Canvas PaintBears() {
    // Two purple bears under an old tree by a camp fire. The pan runs from the lower half (the
    // bears and the fire) to the top (the crown of the tree against the moonlit sky); the names
    // fade in over the darker left side.
    constexpr int kW = 512, kH = 600;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x080a1a)}, {0.4f, Hex(0x161a34)}, {0.65f, Hex(0x262040)}, {0.8f, Hex(0x140f1c)}, {1.0f, Hex(0x070508)}});
    AddStars(c, 801u, 400, 380.0f, 0.8f);
    AddMoon(c, 140.0f, 90.0f, 26.0f, Hex(0xf0e6cc), 0.9f);
    AddClouds(c, 40.0f, 220.0f, 802u, 100.0f, -0.2f, Hex(0x8a84a0), Hex(0x141426), 140.0f, 90.0f, 0.7f);
    const Mask hills = RangeMask(kW, kH, 803u, 420.0f, 80.0f, 120.0f);
    PaintRange(c, hills, Hex(0x221e36), Hex(0x120e1c), 340.0f, 430.0f, 804u, Hex(0x3c3858), -2, -2);
    AddMist(c, 420.0f, 30.0f, Hex(0x2a2238), 0.5f, 805u);
    // Ground.
    const Mask ground = RangeMask(kW, kH, 806u, 505.0f, 20.0f, 150.0f);
    Composite(c, ground, [](int x, int y) {
        const float n = Fbm(static_cast<float>(x) * 0.03f, static_cast<float>(y) * 0.08f, 807u, 4);
        return Hex(0x120c0c) * (0.8f + 0.4f * n);
    });
    // The tree: trunk on the right, boughs spreading over the top of the picture.
    const Mask tree = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {430, 540}, {420, 420}, {440, 300}, {410, 170}, 62.0f, 30.0f);
        TaperedCurve(cr, {415, 200}, {360, 120}, {260, 90}, {150, 40}, 26.0f, 3.0f);
        TaperedCurve(cr, {418, 180}, {450, 110}, {500, 70}, {540, 40}, 24.0f, 4.0f);
        TaperedCurve(cr, {360, 130}, {330, 60}, {300, 30}, {270, -10}, 12.0f, 2.0f);
        TaperedCurve(cr, {300, 100}, {260, 130}, {200, 140}, {120, 150}, 10.0f, 1.5f);
        TaperedCurve(cr, {420, 300}, {470, 260}, {500, 250}, {530, 240}, 16.0f, 3.0f);
        TaperedCurve(cr, {436, 520}, {470, 540}, {500, 545}, {540, 550}, 18.0f, 6.0f);
        TaperedCurve(cr, {424, 520}, {400, 540}, {380, 548}, {350, 552}, 14.0f, 5.0f);
        cairo_fill(cr);
        // Leaf clumps along the boughs.
        for (int i = 0; i < 26; ++i) {
            const float t = HashUnit(i, 0, 808u);
            const float bx = 150.0f + 390.0f * t, by = 40.0f + 80.0f * std::fabs(t - 0.55f) + 60.0f * HashUnit(i, 1, 808u);
            NoisyBlob(cr, bx, by, 26 + 20 * HashUnit(i, 2, 808u), 14 + 10 * HashUnit(i, 3, 808u), 0.35f, 809u + static_cast<unsigned>(i));
        }
        cairo_fill(cr);
    });
    Composite(c, tree, [](int x, int y) {
        const float n = Fbm(static_cast<float>(x) * 0.05f, static_cast<float>(y) * 0.012f, 810u, 4);
        return Hex(0x0c0a10) * (0.8f + 0.5f * n);
    });
    AddRimLight(c, tree, -2, -2, Hex(0x38365a), 1);
    // Firelight: a warm pool on the ground and the undersides of everything near it.
    const float fx = 300.0f, fy = 505.0f;
    AddGlow(c, fx, fy - 20.0f, 260.0f, 170.0f, Rgb{0.28f, 0.1f, 0.02f}, 2.0f);
    AddRimLight(c, tree, -3, 3, Rgb{0.5f, 0.22f, 0.06f}, 1);
    const Mask bears = DrawMask(kW, kH, [&](cairo_t* cr) {
        BearPath(cr, 200.0f, 512.0f, 0.95f, 1.0f, 811u);
        BearPath(cr, 402.0f, 514.0f, 1.05f, -1.0f, 812u);
        cairo_fill(cr);
    });
    Composite(c, bears, [&](int x, int y) {
        const float n = Fbm(static_cast<float>(x) * 0.08f, static_cast<float>(y) * 0.08f, 813u, 4);
        const float toFire = Clamp01(1.0f - std::hypot(static_cast<float>(x) - fx, static_cast<float>(y) - fy) / 220.0f);
        return Mix(Hex(0x241230), Hex(0x6a3470), toFire) * (0.8f + 0.35f * n);
    });
    AddRimLight(c, bears, 3, 0, Rgb{0.85f, 0.42f, 0.12f}, 1);
    AddRimLight(c, bears, -3, 0, Rgb{0.85f, 0.42f, 0.12f}, 1);
    AddRimLight(c, bears, 0, -3, Hex(0x3a3a66), 1);
    // The fire itself: logs, tongues of flame, a bright core.
    const Mask logs = DrawMask(kW, kH, [&](cairo_t* cr) {
        TaperedCurve(cr, {fx - 34, fy + 6}, {fx - 10, fy}, {fx + 10, fy - 4}, {fx + 34, fy - 8}, 9.0f, 7.0f);
        TaperedCurve(cr, {fx + 32, fy + 6}, {fx + 10, fy}, {fx - 10, fy - 4}, {fx - 30, fy - 10}, 9.0f, 7.0f);
        cairo_fill(cr);
    });
    Composite(c, logs, [](int, int) { return Hex(0x1a0c06); });
    AddRimLight(c, logs, 0, -2, Rgb{1.0f, 0.5f, 0.1f}, 0);
    const Mask flames = DrawMask(kW, kH, [&](cairo_t* cr) {
        for (int i = 0; i < 9; ++i) {
            const float ox = (static_cast<float>(i) - 4.0f) * 6.0f;
            const float hgt = 30.0f + 26.0f * HashUnit(i, 0, 814u) * (1.0f - std::fabs(ox) / 30.0f);
            TaperedCurve(cr, {fx + ox, fy - 2}, {fx + ox * 1.2f, fy - hgt * 0.4f}, {fx + ox * 0.4f + 6 * HashUnit(i, 1, 814u) - 3, fy - hgt * 0.7f},
                         {fx + ox * 0.2f + 8 * HashUnit(i, 2, 814u) - 4, fy - hgt}, 12.0f, 0.5f);
        }
        cairo_fill(cr);
    });
    Mask flameSoft = flames;
    Blur(flameSoft, 2);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float k = flameSoft.at(x, y);
        const float hot = Clamp01((static_cast<float>(y) - (fy - 50.0f)) / 50.0f);
        p = p + Mix(Rgb{0.9f, 0.25f, 0.03f}, Rgb{1.0f, 0.85f, 0.45f}, hot * hot) * (k * 1.4f);
    });
    AddGlow(c, fx, fy - 14.0f, 30.0f, 24.0f, Rgb{0.6f, 0.35f, 0.1f}, 2.0f);
    FinishPainting(c, 815u, 0.07f, 0.3f);
    return c;
}
