// The firelit and alien paintings: the claws of scene two, the alien world of scene five and the
// three story paintings of scene six.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"

namespace {

// Scaly hide: cells of noise with dark seams, value 0.6 ... 1.2 to multiply a colour with.
float Scales(float x, float y, unsigned seed, float size) {
    const float u = x / size, v = y / (size * 0.7f) + 0.5f * std::floor(x / size);
    const float fu = u - std::floor(u), fv = v - std::floor(v);
    const float seam = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv)) * 2.0f;
    const float n = Fbm(x * 0.05f, y * 0.05f, seed, 3);
    return 0.6f + 0.45f * SmoothStep(0.0f, 0.35f, seam) + 0.15f * n;
}

// A row of teeth along the line from a to b, pointing in direction (dx, dy).
void Teeth(cairo_t* cr, Point a, Point b, int count, float length, float dx, float dy, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const Point base{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        const float l = length * (0.6f + 0.6f * HashUnit(i, 0, seed));
        const float w = std::hypot(b.x - a.x, b.y - a.y) / static_cast<float>(count) * 0.9f;
        TaperedCurve(cr, base, {base.x + dx * l * 0.4f, base.y + dy * l * 0.4f}, {base.x + dx * l * 0.8f + 2, base.y + dy * l * 0.8f},
                     {base.x + dx * l, base.y + dy * l}, w, 0.5f);
    }
}

Rgb FireGlow(float x, float y, float fx, float fy, float radius) {
    const float d = std::hypot(x - fx, y - fy) / radius;
    return Rgb{1.0f, 0.45f, 0.12f} * std::exp(-d * d * 2.0f);
}

}  // namespace

Canvas PaintClaws() {
    // A creature's foreleg reaches down from the dark and grips a rock with four claws; further
    // right its second foot and the spines of its tail. Firelight from the left and below.
    constexpr int kW = 1600, kH = 300;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x0a0508)}, {0.5f, Hex(0x24100e)}, {0.75f, Hex(0x3a1a10)}, {1.0f, Hex(0x120806)}});
    AddClouds(c, 0.0f, 190.0f, 301u, 140.0f, -0.1f, Hex(0x6a2a14), Hex(0x140808), 200.0f, 300.0f, 0.6f);
    AddGlow(c, 160.0f, 300.0f, 700.0f, 260.0f, Rgb{0.3f, 0.1f, 0.03f}, 1.5f);
    AddGlow(c, 1420.0f, 250.0f, 300.0f, 160.0f, Rgb{0.22f, 0.07f, 0.02f}, 2.0f);
    const Mask far = RangeMask(kW, kH, 302u, 215.0f, 90.0f, 160.0f);
    PaintRange(c, far, Hex(0x2a1612), Hex(0x1a0c0a), 120.0f, 220.0f, 303u, Hex(0x7a3010), -3, 2);
    AddMist(c, 210.0f, 30.0f, Hex(0x3a1a12), 0.5f, 304u);
    const Mask rock = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 800, 330, 420, 80, 0.25f, 305u);
        NoisyBlob(cr, 220, 320, 260, 60, 0.3f, 306u);
        NoisyBlob(cr, 1350, 330, 300, 70, 0.3f, 307u);
        cairo_fill(cr);
    });
    PaintRange(c, rock, Hex(0x2a1a14), Hex(0x0c0806), 240.0f, 300.0f, 308u, Rgb{0.6f, 0.22f, 0.06f}, -2, -2);
    // The foreleg and foot, the toes and the claws gripping the rock's edge.
    auto limb = [](cairo_t* cr, float x0, float s) {
        TaperedCurve(cr, {x0 + 60 * s, -40}, {x0 + 40 * s, 60}, {x0 + 10 * s, 130}, {x0, 190}, 170.0f * s, 120.0f * s);
        NoisyBlob(cr, x0, 205, 120 * s, 50 * s, 0.1f, 309u);
    };
    auto claws = [](cairo_t* cr, float x0, float s) {
        for (int k = 0; k < 4; ++k) {
            const float ox = x0 + (static_cast<float>(k) - 1.5f) * 62.0f * s;
            TaperedCurve(cr, {ox, 210}, {ox + 30 * s, 222}, {ox + 40 * s, 250}, {ox + 18 * s, 282}, 34.0f * s, 1.5f);
        }
    };
    const Mask leg = DrawMask(kW, kH, [&](cairo_t* cr) {
        limb(cr, 760.0f, 1.0f);
        limb(cr, 1260.0f, 0.8f);
        cairo_fill(cr);
        // Tail spines on the far right.
        for (int i = 0; i < 7; ++i) {
            const float x = 1440.0f + static_cast<float>(i) * 26.0f, y = 120.0f + static_cast<float>(i) * 10.0f;
            TaperedCurve(cr, {x, y + 30}, {x + 4, y}, {x + 10, y - 20}, {x + 18, y - 40}, 18.0f, 1.0f);
        }
        TaperedCurve(cr, {1400, 190}, {1480, 150}, {1560, 150}, {1640, 190}, 80.0f, 40.0f);
        cairo_fill(cr);
    });
    const Mask talons = DrawMask(kW, kH, [&](cairo_t* cr) {
        claws(cr, 760.0f, 1.0f);
        claws(cr, 1260.0f, 0.8f);
        cairo_fill(cr);
    });
    Composite(c, leg, [](int x, int y) {
        const float s = Scales(static_cast<float>(x), static_cast<float>(y), 310u, 14.0f);
        return Hex(0x1e1410) * s;
    });
    AddRimLight(c, leg, -4, 2, Rgb{0.75f, 0.3f, 0.08f}, 2);
    AddRimLight(c, leg, 3, -3, Hex(0x2a2030), 1);
    Composite(c, talons, [](int x, int y) {
        const float t = SmoothStep(210.0f, 285.0f, static_cast<float>(y));
        return Mix(Hex(0x1a1410), Hex(0x8a7a60), t) * (0.85f + 0.2f * Fbm(static_cast<float>(x) * 0.1f, static_cast<float>(y) * 0.02f, 311u, 3));
    });
    AddRimLight(c, talons, -2, 1, Rgb{1.0f, 0.55f, 0.2f}, 1);
    // Embers drifting in the warm air.
    for (int i = 0; i < 160; ++i) {
        const float x = HashUnit(i, 0, 312u) * kW, y = HashUnit(i, 1, 312u) * 260.0f;
        const float b = std::pow(HashUnit(i, 2, 312u), 3.0f) * std::exp(-x / 900.0f);
        AddGlow(c, x, y, 2.5f, 2.5f, Rgb{1.0f, 0.5f, 0.15f} * b, 2.0f);
    }
    FinishPainting(c, 313u, 0.07f, 0.0f);
    Vignette(c, 0.25f, 3.0f);
    return c;
}

Canvas PaintAlienWorld() {
    // Seen first at four times its size around the centre, where a banded giant planet sets
    // behind a tall rock needle; zoomed out: a second ringed planet, stars, a strange plain.
    constexpr int kW = 1024, kH = 600;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x05040e)}, {0.45f, Hex(0x0e0c24)}, {0.7f, Hex(0x133038)}, {0.76f, Hex(0x0c1a20)}, {1.0f, Hex(0x040608)}});
    AddStars(c, 501u, 1400, 440.0f, 1.0f);
    // A faint nebula band.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float d = (fy - 100.0f - fx * 0.15f) / 120.0f;
        const float n = Clamp01(0.4f + Fbm(fx * 0.004f, fy * 0.006f, 502u, 6));
        p = p + Mix(Hex(0x301050), Hex(0x104050), Clamp01(fx / kW)) * (std::exp(-d * d) * n * 0.35f);
    });
    AddPlanet(c, 430.0f, 230.0f, 165.0f, Hex(0x3a1408), Hex(0xe89a5a), 0.8f, -0.5f, 503u, 6.0f);
    AddPlanet(c, 860.0f, 110.0f, 48.0f, Hex(0x0a2030), Hex(0x7ad0d8), -0.6f, -0.4f, 504u, 3.0f);
    // The small planet's ring: a thin tilted ellipse, hidden behind the disc at the back.
    const Mask ring = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 860, 110);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, 1.0, 0.22);
        cairo_set_line_width(cr, 9);
        cairo_arc(cr, 0, 0, 82, 0, 3.1415926);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
    ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + Hex(0x6a8a90) * (ring.at(x, y) * 0.7f); });
    AddMist(c, 430.0f, 30.0f, Hex(0x1a5050), 0.6f, 505u);
    const Mask mesas = RangeMask(kW, kH, 506u, 440.0f, 60.0f, 90.0f, 0.35f);
    PaintRange(c, mesas, Hex(0x1a2a34), Hex(0x0c1418), 380.0f, 450.0f, 507u, Hex(0xc07a4a), 3, -2);
    // The rock needle, off centre, crossing the big planet.
    const Mask needle = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {560, 470}, {548, 380}, {566, 260}, {546, 120}, 70.0f, 8.0f);
        TaperedCurve(cr, {590, 470}, {600, 430}, {596, 400}, {606, 360}, 34.0f, 6.0f);
        cairo_fill(cr);
    });
    PaintRange(c, needle, Hex(0x1c1418), Hex(0x0a0a10), 120.0f, 470.0f, 508u, Rgb{0.95f, 0.55f, 0.3f}, -3, -1);
    AddRimLight(c, needle, 2, -1, Hex(0x2a6a70), 1);
    // The plain: dark ground with glowing pools.
    const Mask plain = RangeMask(kW, kH, 509u, 478.0f, 16.0f, 200.0f);
    Composite(c, plain, [](int x, int y) {
        const float n = Fbm(static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.05f, 510u, 5);
        return Mix(Hex(0x0a1014), Hex(0x1a2024), Clamp01(0.5f + n)) * SmoothStep(620.0f, 470.0f, static_cast<float>(y));
    });
    for (int i = 0; i < 12; ++i) {
        const float x = 60.0f + HashUnit(i, 0, 511u) * 900.0f, y = 500.0f + HashUnit(i, 1, 511u) * 80.0f;
        const float w = 20.0f + 50.0f * HashUnit(i, 2, 511u);
        AddGlow(c, x, y, w, w * 0.15f, Rgb{0.1f, 0.6f, 0.55f} * 0.6f, 1.5f);
        AddGlow(c, x, y - 10.0f, w * 1.6f, w * 0.6f, Rgb{0.02f, 0.12f, 0.12f}, 2.0f);
    }
    FinishPainting(c, 512u, 0.06f, 0.35f);
    return c;
}

Canvas PaintRoast() {
    // The slain creature turned on a spit over a fire between two forked posts, in a dark wood.
    constexpr int kW = 512, kH = 300;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x06060a)}, {0.6f, Hex(0x140c0c)}, {1.0f, Hex(0x0a0604)}});
    const float fx = 256.0f, fy = 262.0f;
    AddGlow(c, fx, fy, 340.0f, 220.0f, Rgb{0.35f, 0.12f, 0.03f}, 1.6f);
    const Mask trees = DrawMask(kW, kH, [](cairo_t* cr) {
        for (int i = 0; i < 14; ++i) {
            const float x = 10.0f + static_cast<float>(i) * 38.0f + 10.0f * HashUnit(i, 0, 601u);
            if (x > 150 && x < 360) continue;
            const float w = 12.0f + 16.0f * HashUnit(i, 1, 601u);
            TaperedCurve(cr, {x, 320}, {x + 3, 200}, {x - 3, 100}, {x + 2, -20}, w * 1.3f, w);
        }
        cairo_fill(cr);
    });
    Composite(c, trees, [&](int x, int y) {
        return Hex(0x0c0806) + FireGlow(static_cast<float>(x), static_cast<float>(y), fx, fy, 380.0f) * 0.12f;
    });
    AddRimLight(c, trees, -3, 0, Rgb{0.35f, 0.12f, 0.03f}, 1);
    const Mask ground = RangeMask(kW, kH, 602u, 270.0f, 10.0f, 100.0f);
    Composite(c, ground, [&](int x, int y) {
        return Hex(0x140a06) + FireGlow(static_cast<float>(x), static_cast<float>(y), fx, fy, 200.0f) * 0.25f;
    });
    // Posts and spit.
    const Mask wood = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {120, 290}, {122, 230}, {118, 180}, {120, 150}, 9.0f, 7.0f);
        TaperedCurve(cr, {120, 160}, {112, 150}, {106, 140}, {100, 128}, 6.0f, 3.0f);
        TaperedCurve(cr, {392, 290}, {390, 230}, {394, 180}, {392, 150}, 9.0f, 7.0f);
        TaperedCurve(cr, {392, 160}, {400, 150}, {406, 140}, {412, 128}, 6.0f, 3.0f);
        TaperedCurve(cr, {90, 152}, {200, 150}, {300, 150}, {430, 148}, 5.0f, 5.0f);
        cairo_fill(cr);
    });
    Composite(c, wood, [](int, int) { return Hex(0x1a0e08); });
    AddRimLight(c, wood, 0, 3, Rgb{0.8f, 0.35f, 0.08f}, 0);
    // The carcass: a long scaly body with a horned head hanging at one end, legs tied up.
    const Mask beast = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 256, 162, 100, 34, 0.08f, 603u);
        NoisyBlob(cr, 150, 170, 34, 22, 0.08f, 604u, 0.4f);
        TaperedCurve(cr, {130, 175}, {115, 190}, {100, 196}, {86, 200}, 20.0f, 8.0f);
        TaperedCurve(cr, {128, 156}, {118, 140}, {108, 132}, {96, 130}, 8.0f, 1.0f);
        TaperedCurve(cr, {350, 160}, {380, 170}, {400, 190}, {420, 210}, 24.0f, 2.0f);
        for (int k = 0; k < 4; ++k) {
            const float x = 200.0f + static_cast<float>(k) * 38.0f;
            TaperedCurve(cr, {x, 186}, {x + 4, 200}, {x + 10, 206}, {x + 16, 210}, 14.0f, 4.0f);
        }
        cairo_fill(cr);
    });
    Composite(c, beast, [&](int x, int y) {
        const float s = Scales(static_cast<float>(x), static_cast<float>(y), 605u, 9.0f);
        const float heat = SmoothStep(130.0f, 200.0f, static_cast<float>(y));
        return Mix(Hex(0x2a1408), Hex(0x8a3a12), heat) * s;
    });
    AddRimLight(c, beast, 0, 4, Rgb{1.0f, 0.5f, 0.12f}, 1);
    AddRimLight(c, beast, 0, -3, Hex(0x2a1a1a), 1);
    // Smoke rising from the carcass and the fire.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fxp = static_cast<float>(x), fyp = static_cast<float>(y);
        const float spread = 40.0f + (260.0f - fyp) * 0.4f;
        const float d = (fxp - fx - Fbm(fyp * 0.01f, 1.0f, 606u, 3) * 60.0f) / spread;
        const float n = Clamp01(0.5f + Fbm(fxp * 0.015f, fyp * 0.02f, 607u, 5));
        p = p + Hex(0x3a2a24) * (std::exp(-d * d) * n * 0.35f * SmoothStep(260.0f, 120.0f, fyp));
    });
    // Fire.
    const Mask flames = DrawMask(kW, kH, [&](cairo_t* cr) {
        for (int i = 0; i < 15; ++i) {
            const float ox = (static_cast<float>(i) - 7.0f) * 7.0f;
            const float hgt = 40.0f + 50.0f * HashUnit(i, 0, 608u) * (1.0f - std::fabs(ox) / 55.0f);
            TaperedCurve(cr, {fx + ox, fy + 4}, {fx + ox * 1.2f, fy - hgt * 0.4f}, {fx + ox * 0.5f + 10 * HashUnit(i, 1, 608u) - 5, fy - hgt * 0.7f},
                         {fx + ox * 0.3f + 12 * HashUnit(i, 2, 608u) - 6, fy - hgt}, 14.0f, 0.5f);
        }
        cairo_fill(cr);
    });
    Mask soft = flames;
    Blur(soft, 2);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float hot = Clamp01((static_cast<float>(y) - (fy - 80.0f)) / 80.0f);
        p = p + Mix(Rgb{0.85f, 0.22f, 0.03f}, Rgb{1.0f, 0.88f, 0.5f}, hot * hot) * (soft.at(x, y) * 1.3f);
    });
    AddGlow(c, fx, fy - 10.0f, 50.0f, 30.0f, Rgb{0.6f, 0.3f, 0.08f}, 2.0f);
    FinishPainting(c, 609u, 0.07f, 0.35f);
    return c;
}

Canvas PaintSword() {
    // Panned downwards: the pommel against the moon, the crossguard, the blade, and at the
    // bottom the slain creature it stands in.
    constexpr int kW = 512, kH = 768;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x070912)}, {0.35f, Hex(0x161a30)}, {0.62f, Hex(0x2a2636)}, {0.7f, Hex(0x140e14)}, {1.0f, Hex(0x060406)}});
    AddStars(c, 701u, 300, 400.0f, 0.7f);
    AddMoon(c, 262.0f, 150.0f, 60.0f, Hex(0xe8e0cc), 1.1f);
    AddClouds(c, 180.0f, 460.0f, 702u, 120.0f, -0.12f, Hex(0x8a8498), Hex(0x181626), 262.0f, 150.0f, 0.7f);
    const Mask hills = RangeMask(kW, kH, 703u, 520.0f, 70.0f, 120.0f);
    PaintRange(c, hills, Hex(0x201c2c), Hex(0x100c14), 450.0f, 530.0f, 704u, Hex(0x5a566e), 0, -2);
    AddMist(c, 520.0f, 30.0f, Hex(0x2a2434), 0.5f, 705u);
    // The creature: a great dark body across the bottom, spines along its back, head and horn.
    const Mask body = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 290, 700, 300, 120, 0.1f, 706u);
        NoisyBlob(cr, 60, 640, 70, 44, 0.1f, 707u, -0.3f);
        TaperedCurve(cr, {40, 620}, {20, 590}, {10, 570}, {-6, 540}, 24.0f, 1.0f);
        for (int i = 0; i < 10; ++i) {
            const float x = 110.0f + static_cast<float>(i) * 40.0f;
            const float y = 600.0f - 18.0f * std::sin(static_cast<float>(i) * 0.35f);
            TaperedCurve(cr, {x, y + 20}, {x + 4, y}, {x + 10, y - 16}, {x + 20, y - 34 - 10 * HashUnit(i, 0, 708u)}, 20.0f, 1.0f);
        }
        TaperedCurve(cr, {120, 730}, {90, 700}, {70, 720}, {40, 760}, 30.0f, 10.0f);
        cairo_fill(cr);
    });
    Composite(c, body, [](int x, int y) { return Hex(0x1a1418) * Scales(static_cast<float>(x), static_cast<float>(y), 709u, 16.0f); });
    AddRimLight(c, body, 0, -4, Hex(0x6a6888), 2);
    // The sword: pommel, grip, guard, blade running into the body.
    const Mask steel = DrawMask(kW, kH, [](cairo_t* cr) {
        Polygon(cr, {{248, 256}, {264, 256}, {262, 640}, {256, 660}, {250, 640}});
        cairo_fill(cr);
    });
    const Mask hilt = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_arc(cr, 256, 128, 12, 0, 6.2831853);
        cairo_fill(cr);
        Polygon(cr, {{250, 138}, {262, 138}, {263, 236}, {249, 236}});
        cairo_fill(cr);
        TaperedCurve(cr, {190, 226}, {220, 244}, {290, 244}, {322, 226}, 10.0f, 10.0f);
        cairo_fill(cr);
        NoisyBlob(cr, 256, 244, 16, 12, 0.05f, 710u);
        cairo_fill(cr);
    });
    Composite(c, steel, [](int x, int) {
        // A fuller down the middle, bright edges.
        const float d = std::fabs(static_cast<float>(x) - 256.0f) / 8.0f;
        return Mix(Hex(0x9aa0b0), Hex(0x3a3e4a), SmoothStep(0.0f, 0.4f, d) * (1.0f - SmoothStep(0.7f, 1.0f, d)));
    });
    Composite(c, hilt, [](int x, int y) {
        return Hex(0x2a2018) * (0.8f + 0.4f * Fbm(static_cast<float>(x) * 0.2f, static_cast<float>(y) * 0.2f, 711u, 3));
    });
    AddRimLight(c, hilt, 0, -2, Hex(0xb0a080), 0);
    AddRimLight(c, steel, -2, 0, Hex(0x606470), 0);
    // The blade catches the moon where it leaves the guard.
    AddGlow(c, 256.0f, 270.0f, 10.0f, 40.0f, Rgb{0.5f, 0.5f, 0.55f}, 2.0f);
    FinishPainting(c, 712u, 0.07f, 0.3f);
    return c;
}

Canvas PaintJaws() {
    // Panned upwards: a man by his small fire eating, and above him, filling the sky, a
    // monster's open jaws, teeth and glowing eyes.
    constexpr int kW = 512, kH = 1024;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x0a0608)}, {0.5f, Hex(0x1a0e12)}, {0.8f, Hex(0x0e0a0c)}, {1.0f, Hex(0x050304)}});
    // The maw: a red-dark cavern between the jaws.
    AddGlow(c, 256.0f, 380.0f, 320.0f, 260.0f, Rgb{0.3f, 0.04f, 0.03f}, 1.5f);
    const Mask head = DrawMask(kW, kH, [](cairo_t* cr) {
        // Upper jaw and skull.
        NoisyBlob(cr, 256, 110, 300, 170, 0.08f, 901u);
        cairo_fill(cr);
        // Lower jaw.
        NoisyBlob(cr, 256, 690, 280, 120, 0.08f, 902u);
        TaperedCurve(cr, {256, 760}, {256, 820}, {250, 880}, {256, 1100}, 300.0f, 380.0f);
        cairo_fill(cr);
    });
    Composite(c, head, [](int x, int y) { return Hex(0x1c1216) * Scales(static_cast<float>(x), static_cast<float>(y), 903u, 20.0f); });
    AddRimLight(c, head, 0, 5, Rgb{0.55f, 0.12f, 0.06f}, 2);
    AddRimLight(c, head, 0, -5, Hex(0x2a2030), 2);
    const Mask teeth = DrawMask(kW, kH, [](cairo_t* cr) {
        Teeth(cr, {-20, 250}, {532, 250}, 13, 90.0f, 0.0f, 1.0f, 904u);
        Teeth(cr, {0, 590}, {512, 590}, 12, 80.0f, 0.0f, -1.0f, 905u);
        cairo_fill(cr);
    });
    Composite(c, teeth, [](int, int y) {
        return Mix(Hex(0xb0a48a), Hex(0x4a3a30), SmoothStep(250.0f, 590.0f, static_cast<float>(y)) * 0.3f);
    });
    AddRimLight(c, teeth, 0, 3, Rgb{0.5f, 0.15f, 0.08f}, 0);
    // Eyes.
    for (float ex : {120.0f, 392.0f}) {
        AddGlow(c, ex, 120.0f, 60.0f, 40.0f, Rgb{0.4f, 0.25f, 0.02f}, 2.0f);
        AddGlow(c, ex, 120.0f, 18.0f, 9.0f, Rgb{1.0f, 0.85f, 0.3f}, 1.5f);
    }
    // Ground and the man, sitting by his fire, a leg of meat raised to his mouth.
    const Mask ground = RangeMask(kW, kH, 906u, 930.0f, 14.0f, 120.0f);
    Composite(c, ground, [](int, int) { return Hex(0x0a0606); });
    const float fx = 300.0f, fy = 940.0f;
    AddGlow(c, fx, fy, 200.0f, 120.0f, Rgb{0.3f, 0.12f, 0.03f}, 1.8f);
    const Mask man = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 220, 905, 22, 32, 0.04f, 907u);        // torso
        cairo_arc(cr, 224, 862, 13, 0, 6.2831853);           // head
        NoisyBlob(cr, 226, 938, 40, 12, 0.05f, 908u);        // crossed legs
        TaperedCurve(cr, {230, 890}, {246, 880}, {246, 866}, {238, 862}, 8.0f, 6.0f);  // arm
        TaperedCurve(cr, {238, 864}, {244, 858}, {252, 850}, {262, 846}, 6.0f, 12.0f);  // the meat
        cairo_fill(cr);
    });
    Composite(c, man, [](int, int) { return Hex(0x140c0a); });
    AddRimLight(c, man, 4, 0, Rgb{1.0f, 0.5f, 0.15f}, 0);
    const Mask flames = DrawMask(kW, kH, [&](cairo_t* cr) {
        for (int i = 0; i < 7; ++i) {
            const float ox = (static_cast<float>(i) - 3.0f) * 5.0f;
            const float hgt = 18.0f + 16.0f * HashUnit(i, 0, 909u);
            TaperedCurve(cr, {fx + ox, fy}, {fx + ox, fy - hgt * 0.5f}, {fx + ox * 0.4f, fy - hgt * 0.8f}, {fx + ox * 0.2f, fy - hgt}, 8.0f, 0.5f);
        }
        cairo_fill(cr);
    });
    Mask soft = flames;
    Blur(soft, 1);
    ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + Mix(Rgb{0.9f, 0.3f, 0.05f}, Rgb{1.0f, 0.85f, 0.5f}, Clamp01((static_cast<float>(y) - fy + 30.0f) / 30.0f)) * soft.at(x, y); });
    FinishPainting(c, 910u, 0.07f, 0.3f);
    return c;
}
