// The firelit and alien paintings: the claws of scene two, the alien world of scene five and the
// three story paintings of scene six.
#include <algorithm>
#include <cmath>

#include "core/fixed.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/terrain.h"

namespace {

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

// Mirrors what follows left for right across the 512-column paintings of scene six.
void Mirror(cairo_t* cr) {
    cairo_translate(cr, 512.0, 0.0);
    cairo_scale(cr, -1.0, 1.0);
}

}  // namespace

Canvas PaintClaws() {
    // One beast far too big for the picture, met part by part as the panorama slides: the camp
    // fire on the ledge (the scene's key light, low on the left), the beast's near forefoot
    // planted beside it, its far foot in the haze behind, and at the end its horned head laid
    // low on the rock, one amber eye on the fire. Everything is lit from the fire: an ember rim
    // on the sides facing left and down, a faint cool rim from the night sky above, the far
    // sides deep umber.
    constexpr int kW = 1600, kH = 300;
    constexpr float kFireX = 560.0f, kFireY = 262.0f;
    Canvas c(kW, kH);
    // A glowing sky (the embers' light on the haze, brightest low down), so the beast's legs and
    // head, and the far range, stand dark against it.
    SkyGradient(c, {{0.0f, Hex(0x0e0818)}, {0.3f, Hex(0x26102a)}, {0.55f, Hex(0x5a2420)}, {0.72f, Hex(0x8a3e1c)}, {1.0f, Hex(0x0c0504)}});
    AddStars(c, 314u, 500, 120.0f, 0.5f);
    AddClouds(c, 0.0f, 170.0f, 301u, 150.0f, -0.12f, Hex(0x62280f), Hex(0x12080a), 150.0f, 320.0f, 0.5f);
    AddGlow(c, kFireX, 300.0f, 700.0f, 280.0f, Rgb{0.08f, 0.026f, 0.007f}, 1.5f);
    // The sky behind the beast glows low over the far range (the embers' light on the haze),
    // so its legs and head stand dark against it.
    AddGlow(c, 930.0f, 215.0f, 620.0f, 190.0f, Rgb{0.30f, 0.11f, 0.05f}, 1.6f);
    const Mask far = RangeMask(kW, kH, 302u, 205.0f, 80.0f, 180.0f);
    PaintRange(c, far, {.lit = Hex(0x3a1a0e), .shadow = Hex(0x0e0606), .haze = Hex(0x24100c), .distance = 0.3f, .lightSide = -1.0f, .depth = 80.0f},
               303u);
    AddMist(c, 205.0f, 28.0f, Hex(0x2a120c), 0.45f, 304u);
    // The ledge everything stands on, and boulders by the fire.
    const Mask rock = DrawMask(kW, kH, [](cairo_t* cr) {
        std::vector<Point> edge;
        for (int x = -10; x <= kW + 10; x += 8)
            edge.push_back({static_cast<float>(x), 250.0f + 10.0f * Fbm(static_cast<float>(x) * 0.01f, 0.5f, 305u, 4)});
        edge.push_back({kW + 10, kH + 10});
        edge.push_back({-10, kH + 10});
        Polygon(cr, edge);
        cairo_fill(cr);
        NoisyBlob(cr, 120, 252, 90, 40, 0.3f, 306u);
        NoisyBlob(cr, 250, 266, 50, 24, 0.3f, 307u);
        cairo_fill(cr);
    });
    ShadeBody(c, rock, 6, Hex(0x060403), Hex(0x361a0e), -0.6f, -0.5f, [](int x, int y) {
        const CellDistances d = CellNoise(static_cast<float>(x) / 60.0f, static_cast<float>(y) / 22.0f, 308u);
        const float depth = 1.0f - 0.5f * SmoothStep(250.0f, 300.0f, static_cast<float>(y));
        return depth * (0.75f + 0.2f * SmoothStep(0.0f, 0.2f, d.f2 - d.f1) + 0.3f * Fbm(static_cast<float>(x) * 0.04f, static_cast<float>(y) * 0.12f, 309u, 4));
    });
    // Firelight on the ledge, falling off with distance from the fire.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float k = rock.at(x, y);
        if (k <= 0.0f) return;
        const float d = std::fabs(static_cast<float>(x) - kFireX) / 300.0f;
        p = p + Rgb{0.12f, 0.045f, 0.012f} * (k * std::exp(-d * d) * (1.0f - 0.6f * SmoothStep(255.0f, 300.0f, static_cast<float>(y))));
    });
    AddRimLight(c, rock, -2, -3, Rgb{0.6f, 0.25f, 0.07f}, 1);
    // How strongly the fire lights a point: falls off with distance, a little from the side.
    auto fireLight = [&](float x) { return std::exp(-std::pow((x - kFireX) / 700.0f, 2.0f)); };

    // A foot: the leg from above the picture, a wrinkled ankle, four toes of their own length
    // and girth, and talons of dark horn that differ in length, curve and wear.
    struct Foot {
        float x, s;
        unsigned seed;
        float haze;  // 1 near ... darker and duller far
    };
    struct Toe {
        float a, reach, girth, claw, hook, lift;
    };
    auto toeOf = [](const Foot& f, int k) {
        // Inner dewclaw short and carried high; the middle toes longest; the outer toe splayed.
        static const Toe base[4] = {{-0.78f, 0.55f, 0.75f, 0.55f, 1.3f, 22.0f}, {-0.28f, 0.95f, 1.0f, 1.0f, 0.9f, 0.0f},
                                    {0.14f, 1.08f, 1.08f, 1.2f, 0.7f, 0.0f}, {0.6f, 0.88f, 0.9f, 0.85f, 1.1f, 4.0f}};
        Toe t = base[k];
        const float j = HashUnit(k, 0, f.seed + 40u) - 0.5f;
        t.a += 0.1f * j;
        t.reach *= 1.0f + 0.12f * j;
        if (k == 1 + static_cast<int>(f.seed % 3u)) t.claw *= 0.55f;  // one worn down short
        return t;
    };
    auto toeEnd = [](const Foot& f, const Toe& t) {
        return Point{f.x + std::sin(t.a) * 120.0f * t.reach * f.s, 244.0f - t.lift};
    };
    auto legPath = [](cairo_t* cr, const Foot& f) {
        TaperedCurve(cr, {f.x + 60 * f.s, -40}, {f.x + 46 * f.s, 40}, {f.x + 16 * f.s, 130}, {f.x, 194}, 200.0f * f.s, 136.0f * f.s);
        NoisyBlob(cr, f.x - 4 * f.s, 194, 76 * f.s, 28 * f.s, 0.08f, f.seed);
    };
    auto toePath = [&](cairo_t* cr, const Foot& f, int k) {
        const Toe t = toeOf(f, k);
        const Point e = toeEnd(f, t);
        TaperedCurve(cr, {f.x + std::sin(t.a) * 40 * f.s, 204 - t.lift * 0.5f}, {f.x + std::sin(t.a) * 80 * t.reach * f.s, 214 - t.lift},
                     {e.x - 4 * f.s, e.y - 14}, e, 62.0f * f.s * t.girth, 40.0f * f.s * t.girth);
        NoisyBlob(cr, e.x, e.y - 8, 21 * f.s * t.girth, 15 * f.s * t.girth, 0.08f, f.seed + static_cast<unsigned>(k));  // the last knuckle
        const Point mid{f.x + std::sin(t.a) * 78 * t.reach * f.s, 222 - t.lift * 0.8f};
        NoisyBlob(cr, mid.x, mid.y, 24 * f.s * t.girth, 17 * f.s * t.girth, 0.08f, f.seed + 10u + static_cast<unsigned>(k));  // the middle one
    };
    // Each talon leaves its toe, arcs forward and down over the ledge; its own length and hook.
    auto talonCurve = [&](const Foot& f, int k, Point* p0, Point* p1, Point* p2, Point* p3, float* w0) {
        const Toe t = toeOf(f, k);
        const Point e = toeEnd(f, t);
        const float L = t.claw * f.s, side = std::sin(t.a);
        *p0 = {e.x - 2 * f.s + side * 6.0f, e.y - 4};
        *p1 = {p0->x + (14 + 20 * side) * L, p0->y + 2 * L};
        *p2 = {p0->x + (30 + 22 * side) * L, p0->y + 28 * L * t.hook};
        *p3 = {p0->x + (30 + 14 * side - 12 * t.hook) * L, p0->y + 60 * L};
        *w0 = 26.0f * f.s * t.girth;
    };
    auto paintFoot = [&](const Foot& f) {
        const float lightHere = fireLight(f.x) * f.haze;
        const Mask leg = DrawMask(kW, kH, [&](cairo_t* cr) {
            legPath(cr, f);
            cairo_fill(cr);
        });
        ShadeBody(c, leg, 34, Hex(0x080403) * f.haze, Hex(0x2c170e) * f.haze, -0.85f, 0.3f, [&](int x, int y) {
            // Plates grow larger up the leg; wrinkles ring the ankle.
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float size = (9.0f + 12.0f * (1.0f - fy / kH)) * f.s;
            const float wrinkle = 1.0f - 0.25f * std::pow(std::fabs(std::sin((fy - 150.0f) * 0.35f + Fbm(fx * 0.02f, 0.5f, f.seed, 2) * 3.0f)), 8.0f) *
                                             SmoothStep(120.0f, 160.0f, fy) * SmoothStep(215.0f, 180.0f, fy);
            // Down the front of the leg, toward the fire, a column of broad overlapping scutes,
            // each lit along its upper edge and shadowed under the one above it.
            const float front = SmoothStep(f.x + 10.0f * f.s, f.x - 30.0f * f.s, fx - (170.0f - fy) * 0.3f * f.s) * SmoothStep(178.0f, 150.0f, fy);
            const float v = (fy + 6.0f * std::sin(fx * 0.03f)) / (16.0f * f.s);
            const float plate = v - std::floor(v);
            const float scute = 0.62f + 0.5f * SmoothStep(0.0f, 0.25f, plate) * (1.0f - 0.6f * SmoothStep(0.75f, 1.0f, plate));
            // The hide: plates of two sizes, the seams between them soft and shallow, with broad
            // mottling over them, so it reads as skin over muscle and not as a cracked decal.
            const float plates = 0.55f * Scales(fx, fy, f.seed + 5u, size) + 0.45f * Scales(fx + 37.0f, fy, f.seed + 6u, size * 1.9f);
            const float mottle = 0.85f + 0.3f * Fbm(fx * 0.012f, fy * 0.02f, f.seed + 7u, 3);
            const float hide = (0.68f + 0.32f * plates) * mottle;
            return (hide + (scute - hide) * front) * wrinkle;
        });
        AddRimLight(c, leg, -4, 2, Rgb{0.95f, 0.42f, 0.1f} * lightHere, 3);
        AddRimLight(c, leg, 3, -4, Hex(0x2a2438) * f.haze, 2);
        for (int k : {0, 3, 1, 2}) {
            const Mask toe = DrawMask(kW, kH, [&](cairo_t* cr) {
                toePath(cr, f, k);
                cairo_fill(cr);
            });
            ShadeBody(c, toe, 11, Hex(0x0a0504) * f.haze, Hex(0x4a2616) * f.haze, -0.7f, 0.5f, [&](int x, int y) {
                return 0.62f + 0.45f * Scales(static_cast<float>(x), static_cast<float>(y), f.seed + 9u + static_cast<unsigned>(k), 7.0f * f.s);
            });
            AddRimLight(c, toe, -2, 2, Rgb{0.9f, 0.4f, 0.1f} * lightHere, 1);
            AddRimLight(c, toe, 2, -3, Hex(0x140c12) * f.haze, 2);
            // This toe's talon: dark horn, paler toward the tip, an ember edge on the fire's side.
            Point p0, p1, p2, p3;
            float w0;
            talonCurve(f, k, &p0, &p1, &p2, &p3, &w0);
            const Toe t = toeOf(f, k);
            const Mask talon = DrawMask(kW, kH, [&](cairo_t* cr) {
                TaperedCurve(cr, p0, p1, p2, p3, w0, t.claw < 0.6f ? 7.0f * f.s : 1.0f);
                cairo_fill(cr);
            });
            ShadeBody(c, talon, 3, Hex(0x0a0604) * f.haze, Hex(0x5a3e2a) * f.haze, -0.7f, 0.2f, [&](int x, int y) {
                const float along = Clamp01(std::hypot(static_cast<float>(x) - p0.x, static_cast<float>(y) - p0.y) / (62.0f * t.claw * f.s));
                const float ridges = 0.9f + 0.1f * std::sin(along * 40.0f);
                return (0.55f + 0.9f * along) * ridges;
            });
            AddRimLight(c, talon, -2, 1, Rgb{1.0f, 0.5f, 0.16f} * (0.8f * lightHere), 0);
        }
    };
    // The far foot first, hazed and duller, then the near forefoot by the fire.
    paintFoot({1000.0f, 0.8f, 321u, 0.62f});
    paintFoot({790.0f, 1.0f, 320u, 1.0f});

    // The head, laid low on the ledge where the panorama ends, whole in the frame's middle for
    // the last seconds, facing the fire: a long
    // scaled snout, a heavy brow over one amber eye, two swept horns, a lipless jaw with teeth.
    auto headPath = [](cairo_t* cr) {
        cairo_move_to(cr, 1116, 238);
        cairo_curve_to(cr, 1134, 218, 1162, 208, 1190, 202);  // the nose
        cairo_curve_to(cr, 1226, 194, 1256, 166, 1288, 150);  // up the face
        cairo_curve_to(cr, 1310, 138, 1330, 120, 1358, 118);  // the brow
        cairo_curve_to(cr, 1410, 110, 1470, 60, 1640, 30);    // the neck, out of the picture
        cairo_line_to(cr, 1640, 320);
        cairo_line_to(cr, 1430, 300);
        cairo_curve_to(cr, 1350, 292, 1230, 284, 1152, 272);  // under the jaw
        cairo_curve_to(cr, 1128, 268, 1110, 256, 1116, 238);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    auto hornPath = [](cairo_t* cr, float dx, float dy, float scale) {
        TaperedCurve(cr, {1342 + dx, 132 + dy}, {1372 + dx, 70 + dy}, {1430 + dx, 30 + dy * 0.5f}, {1490 + dx * 0.5f, -12}, 44.0f * scale, 4.0f);
        cairo_fill(cr);
    };
    const Mask farHorn = DrawMask(kW, kH, [&](cairo_t* cr) { hornPath(cr, 40, 16, 0.85f); });
    ShadeBody(c, farHorn, 6, Hex(0x0c0806), Hex(0x3a2a1c), -0.7f, 0.3f,
              [](int x, int y) { return 0.8f + 0.25f * std::sin(static_cast<float>(x + y) * 0.3f); });
    const Mask head = DrawMask(kW, kH, headPath);
    ShadeBody(c, head, 18, Hex(0x100806), Hex(0x74361a), -0.85f, 0.3f, [](int x, int y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float size = 6.0f + 10.0f * SmoothStep(1130.0f, 1450.0f, fx);  // small scales on the snout
        const float fire = std::exp(-std::pow((fx - 1116.0f) / 260.0f, 2.0f));
        return (0.55f + 0.45f * Scales(fx, fy, 340u, size)) * (0.7f + 0.5f * fire);
    });
    AddRimLight(c, head, -4, 3, Rgb{0.95f, 0.42f, 0.1f} * 0.8f, 3);
    AddRimLight(c, head, 2, -4, Hex(0x2a2438), 2);
    // The mouth: a dark line with teeth from nose to cheek, and the nostril with a wisp of smoke.
    const Mask mouth = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {1126, 256}, {1190, 262}, {1270, 262}, {1330, 252}, 5.0f, 2.0f);
        NoisyBlob(cr, 1142, 226, 9, 4, 0.2f, 343u, -0.5f);
        cairo_fill(cr);
    });
    Composite(c, mouth, [](int x, int) { return x % 2 == 0 ? Hex(0x120604) : Hex(0x160806); });
    const Mask teeth = DrawMask(kW, kH, [](cairo_t* cr) {
        Teeth(cr, {1138, 259}, {1220, 262}, 4, 15.0f, -0.15f, 1.0f, 344u);
        Teeth(cr, {1230, 262}, {1310, 258}, 3, 9.0f, -0.1f, 1.0f, 345u);
        Teeth(cr, {1152, 262}, {1208, 263}, 2, 10.0f, 0.2f, -1.0f, 346u);
        cairo_fill(cr);
    });
    ShadeBody(c, teeth, 2, Hex(0x3a2418), Hex(0xc8a078), -0.7f, 0.2f, [](int, int) { return 1.0f; });
    for (int i = 0; i < 14; ++i) {
        const float t = static_cast<float>(i) / 14.0f;
        AddGlow(c, 1138.0f - 30.0f * t + 8.0f * std::sin(t * 9.0f), 222.0f - 60.0f * t, 8.0f + 20.0f * t, 6.0f + 14.0f * t,
                Rgb{0.08f, 0.05f, 0.04f} * (1.0f - t), 2.0f);
    }
    // The brow's shadow over the eye, then the eye: amber, hot, a dark slit, a lit rim.
    AddGlow(c, 1298.0f, 170.0f, 40.0f, 22.0f, Rgb{-0.12f, -0.07f, -0.04f}, 1.5f);
    const Mask eye = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 1298, 176);
        cairo_rotate(cr, -0.32);
        cairo_scale(cr, 1.0, 0.45);
        cairo_arc(cr, 0, 0, 17, 0, 6.2831853);
        cairo_restore(cr);
        cairo_fill(cr);
    });
    Composite(c, eye, [](int x, int y) {
        const float dx = (static_cast<float>(x) - 1298.0f) / 17.0f, dy = (static_cast<float>(y) - 176.0f) / 8.0f;
        const float slit = SmoothStep(0.12f, 0.22f, std::fabs(dx + 0.15f * dy));
        const Rgb iris = Mix(Hex(0xffd070), Hex(0xc04a10), Clamp01(std::sqrt(dx * dx + dy * dy)));
        return Mix(Hex(0x100402), iris, slit);
    });
    AddGlow(c, 1298.0f, 176.0f, 30.0f, 16.0f, Rgb{0.35f, 0.14f, 0.02f}, 2.0f);
    AddRimLight(c, eye, 0, 2, Hex(0x8a4a20), 0);
    const Mask nearHorn = DrawMask(kW, kH, [&](cairo_t* cr) { hornPath(cr, 0, 0, 1.0f); });
    ShadeBody(c, nearHorn, 7, Hex(0x120a06), Hex(0x6a5038), -0.75f, 0.3f, [](int x, int y) {
        return 0.8f + 0.2f * std::sin(static_cast<float>(x) * 0.25f + static_cast<float>(y) * 0.45f);  // growth rings
    });
    AddRimLight(c, nearHorn, -3, 2, Rgb{0.8f, 0.36f, 0.1f} * 0.6f, 1);
    // A few spines down the back of the jaw.
    const Mask spines = DrawMask(kW, kH, [](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
            const float x = 1360.0f + 32.0f * static_cast<float>(i), y = 290.0f - 4.0f * static_cast<float>(i);
            TaperedCurve(cr, {x, y}, {x + 10, y + 2}, {x + 24, y - 4}, {x + 36, y - 14 - 3.0f * static_cast<float>(i)}, 14.0f, 1.0f);
        }
        cairo_fill(cr);
    });
    ShadeBody(c, spines, 3, Hex(0x0c0604), Hex(0x4a3020), -0.7f, 0.3f, [](int, int) { return 1.0f; });

    // The camp fire, the brightest thing in the panorama, and embers drifting up from it. Built
    // as a fire is: a teepee of split logs over a bed of glowing coals, the flames rising through
    // it, a ring of stones round the front lit on their tops.
    {
        const Mask teepee = DrawMask(kW, kH, [&](cairo_t* cr) {
            for (int i = 0; i < 5; ++i) {
                const float foot = kFireX - 36.0f + 18.0f * static_cast<float>(i) + 6.0f * HashUnit(i, 0, 316u);
                const float tip = kFireX - 6.0f + 12.0f * HashUnit(i, 1, 316u);
                TaperedCurve(cr, {foot, kFireY + 4.0f}, {foot + (tip - foot) * 0.35f, kFireY - 12.0f}, {foot + (tip - foot) * 0.7f, kFireY - 26.0f},
                             {tip, kFireY - 38.0f}, 10.0f, 5.0f);
            }
            cairo_fill(cr);
        });
        ShadeBody(c, teepee, 2, Hex(0x0c0604), Hex(0x3a1c0e), -0.5f, 0.5f,
                  [](int x, int y) { return 0.8f + 0.3f * Fbm(static_cast<float>(x) * 0.4f, static_cast<float>(y) * 0.05f, 317u, 2); });
        AddRimLight(c, teepee, 0, -2, Rgb{0.7f, 0.3f, 0.07f}, 0);
        // The coal bed: a low glowing heap, cracked dark across its top.
        ForEachPixel(c, [&](int x, int y, Rgb& p) {
            const float dx = (static_cast<float>(x) - kFireX) / 42.0f, dy = (static_cast<float>(y) - kFireY + 1.0f) / 7.0f;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f) return;
            const float crack = SmoothStep(0.05f, 0.25f, std::fabs(Fbm(static_cast<float>(x) * 0.15f, static_cast<float>(y) * 0.3f, 318u, 3)));
            p = Mix(p, FireRamp(0.55f + 0.35f * (1.0f - d2)) * (0.35f + 0.65f * crack), SmoothStep(1.0f, 0.6f, d2));
        });
    }
    AddCampfire(c, kFireX, kFireY, 46.0f, 96.0f, 315u);
    {
        const Mask stones = DrawMask(kW, kH, [&](cairo_t* cr) {
            for (int i = 0; i < 7; ++i) {
                const float a = 3.1415926f * (0.08f + 0.84f * static_cast<float>(i) / 6.0f);
                const float sx = kFireX - 52.0f * std::cos(a), sy = kFireY + 6.0f + 7.0f * std::sin(a);
                NoisyBlob(cr, sx, sy, 9.0f + 3.0f * HashUnit(i, 0, 319u), 6.0f + 2.0f * HashUnit(i, 1, 319u), 0.25f, 320u + static_cast<unsigned>(i));
            }
            cairo_fill(cr);
        });
        ShadeBody(c, stones, 3, Hex(0x0a0605), Hex(0x4a2c1e), 0.0f, -1.0f,
                  [](int x, int y) { return RockTexture(static_cast<float>(x), static_cast<float>(y), 321u, 3.0f); });
        AddRimLight(c, stones, 0, -2, Rgb{1.0f, 0.55f, 0.2f}, 1);
    }
    for (int i = 0; i < 220; ++i) {
        const float x = HashUnit(i, 0, 312u) * kW, y = HashUnit(i, 1, 312u) * 250.0f;
        const float b = std::pow(HashUnit(i, 2, 312u), 3.0f) * std::exp(-std::fabs(x - kFireX) / 600.0f);
        AddGlow(c, x, y, 2.5f, 2.5f, Rgb{1.0f, 0.5f, 0.15f} * b, 2.0f);
    }
    FinishPainting(c, 313u, 0.07f, 0.0f);
    Vignette(c, 0.25f, 3.0f);
    return c;
}

Canvas PaintAlienWorld() {
    // Seen first at four times its size around the centre, where a rock needle rises past a
    // banded giant planet; zoomed out: a ringed moon, a nebula, a plain of glowing pools and
    // strange bulb-headed plants in the foreground.
    constexpr int kW = 1024, kH = 600;
    Canvas c(kW, kH);
    SkyGradient(c, {{0.0f, Hex(0x05040e)}, {0.45f, Hex(0x0e0c26)}, {0.68f, Hex(0x12303a)}, {0.76f, Hex(0x0c1a20)}, {1.0f, Hex(0x040608)}});
    // Nebula: a twisted band of violet and teal dust behind the stars.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float d = (fy - 60.0f - fx * 0.25f + 60.0f * Fbm(fx * 0.003f, 0.3f, 513u, 2)) / 110.0f;
        const float n = Clamp01(0.45f + 0.8f * Fbm(fx * 0.005f, fy * 0.008f, 502u, 6));
        const float dust = SmoothStep(0.1f, 0.5f, Fbm(fx * 0.008f, fy * 0.012f, 514u, 5));
        p = p + Mix(Hex(0x3a1460), Hex(0x10485a), Clamp01(fx / kW)) * (std::exp(-d * d) * n * (1.0f - 0.7f * dust) * 0.5f);
    });
    AddStars(c, 501u, 1500, 450.0f, 1.0f);
    // The scene opens on 128 x 75 texels round the centre, each shown as a 4 x 4 block: there
    // the sky is left empty of anything with an edge (a picture that small cannot be sharp at
    // that size) - deep teal space and soft dust, its single-texel stars melted into the dust,
    // a few distant suns painted as soft glows several texels wide - so the serpent opens
    // alone on dark space and the world gathers round it as the view pulls back.
    {
        Canvas soft = c;
        Blur(soft, 2);
        ForEachPixel(c, [&](int x, int y, Rgb& p) {
            const float dx = (static_cast<float>(x) - 512.0f) / 150.0f, dy = (static_cast<float>(y) - 300.0f) / 90.0f;
            const float k = SmoothStep(1.4f, 0.9f, std::sqrt(dx * dx + dy * dy));
            p = Mix(p, soft.at(x, y) * 0.72f, k);
        });
        const Point suns[] = {{470, 276}, {548, 318}, {590, 270}, {437, 330}, {520, 262}};
        for (int i = 0; i < 5; ++i) {
            const float b = 0.35f + 0.4f * HashUnit(i, 0, 532u);
            AddGlow(c, suns[i].x, suns[i].y, 4.0f, 4.0f, Rgb{0.7f, 0.8f, 1.0f} * b, 2.0f);
            AddGlow(c, suns[i].x, suns[i].y, 12.0f, 12.0f, Rgb{0.1f, 0.16f, 0.24f} * b, 2.0f);
        }
    }
    // The second planet: a small cold teal moon high on the right, a thin crescent lit from the
    // giant's side (no ring, so it does not echo scene seven's ringed sphere).
    AddPlanet(c, 884.0f, 92.0f, 30.0f, Hex(0x04121a), Hex(0x6ac0c8), -0.9f, -0.2f, 504u, 3.0f, 2.0f);
    // The giant, up to the left of the opening window, its limb clear of it: broad bands with
    // scalloped borders that bend round a great storm, the storm a spiral of cream and rust
    // arms round a dark eye. Lit from the right and the front, its bright limb turned toward
    // the serpent in the middle, its left side falling into night.
    constexpr float kGx = 262.0f, kGy = 196.0f, kGr = 176.0f;
    constexpr float kSx = 332.0f, kSy = 254.0f, kSa = 54.0f, kSb = 28.0f;  // the storm: centre, half axes
    AddGlow(c, kGx, kGy, kGr * 1.35f, kGr * 1.35f, Rgb{0.1f, 0.05f, 0.05f}, 2.0f);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float dx = (fx - kGx) / kGr, dy = (fy - kGy) / kGr, d2 = dx * dx + dy * dy;
        const float d = std::sqrt(d2);
        if (d >= 1.04f) return;
        const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
        // Latitude along the surface; the bands' borders wander, more near the storm.
        const float sx = (fx - kSx) / kSa, sy = (fy - kSy) / kSb, sr2 = sx * sx + sy * sy, sr = std::sqrt(sr2);
        const float around = std::exp(-std::max(0.0f, sr - 1.0f) * 1.6f);  // 1 at the storm, falling off
        const float lat0 = std::asin(std::clamp(dy, -1.0f, 1.0f));
        const float lat = lat0 * 7.0f + 1.1f * std::sin(lat0 * 5.3f + 0.7f);  // belts of uneven width
        const float flow = lat + 0.5f * Fbm(dx * 2.5f, lat * 0.4f, 530u, 3) + 0.08f * std::sin(dx * 7.0f + lat * 1.3f) +
                           (sy > 0.0f ? 1.0f : -1.0f) * 0.9f * around * (1.0f - std::min(sr, 1.0f));
        const float band = flow - std::floor(flow);  // 0 ... 1 across each band
        const int index = TruncToInt32(std::floor(flow)) & 7;
        // Cream zones and rust belts of several tones, in an order that does not repeat every other band.
        const Rgb tones[8] = {Hex(0x9a846c), Hex(0x7a4430), Hex(0x8e7058), Hex(0x4a2a1c),
                              Hex(0xa08a72), Hex(0x865038), Hex(0x86644c), Hex(0x5a3422)};
        // Each band a flat tone with a two-texel border into the next, a faint streak inside it.
        const float edge = SmoothStep(0.86f, 0.96f, band);
        Rgb col = Mix(tones[index], tones[(index + 1) & 7], edge);
        col = col * (0.92f + 0.1f * std::sin(band * 6.2831853f * 2.0f + dx * 4.0f));
        // Long streaks of cloud drawn out along each band by the winds.
        col = col * (0.88f + 0.24f * Clamp01(0.5f + Fbm(dx * 1.2f + 7.0f, flow * 2.2f, 533u, 4)));
        // The storm: an oval spot riding between two belts, rust at its heart, a pale collar of
        // cloud round it and its edge torn into the flow on either side; no spiral, so it reads
        // as weather seen from far away.
        if (sr < 1.6f) {
            const float torn = 0.18f * Fbm(sx * 2.0f, sy * 3.0f, 531u, 3);
            const float spot = SmoothStep(1.0f, 0.55f, sr + torn);
            const float swirl = Clamp01(0.5f + 0.7f * Fbm(sx * 1.6f + sy * 1.0f, sy * 1.6f - sx * 0.6f, 534u, 3));
            const Rgb heart = Mix(Hex(0x7a3c26), Hex(0x9a6040), swirl);
            const float collar = std::exp(-(sr + torn - 1.02f) * (sr + torn - 1.02f) * 28.0f);
            col = Mix(col, heart, spot * 0.85f);
            col = Mix(col, Hex(0xb4a08a), collar * 0.6f);
        }
        // A soft terminator rolling the bands into night on the left; on the lit side the limb
        // brightens where the light grazes the high haze, a warm crescent turned to the serpent.
        const float sun = 0.88f * dx - 0.25f * dy + 0.4f * nz;
        const float soft = SmoothStep(-0.4f, 0.85f, sun), lit = soft * soft;  // no kink where night begins
        Rgb surface = col * (0.03f + 0.8f * lit * (0.75f + 0.25f * nz)) + Hex(0x4a7a80) * (0.1f * std::pow(1.0f - nz, 3.0f));
        surface = surface + Hex(0xf0c090) * (0.9f * std::pow(1.0f - nz, 2.5f) * SmoothStep(0.2f, 0.9f, sun));
        p = Mix(p, surface, Clamp01((1.0f - d) * kGr / 2.0f + 0.5f));
    });
    AddMist(c, 405.0f, 40.0f, Hex(0x1a5058), 0.6f, 505u);
    // Table mountains: flat tops cut off by steep walls, a landscape of their own.
    auto mesaMask = [](unsigned seed, float base, float amp, float wavelength) {
        return RidgeMask(kW, kH, [=](float x) {
            const float p = RidgedFbm(x / wavelength, 0.37f, seed, 2, 0.4f);
            return base - amp * (SmoothStep(0.3f, 0.42f, p) * 0.8f + 0.2f * SmoothStep(0.55f, 0.62f, p)) - 2.0f * Fbm(x * 0.1f, 0.5f, seed, 2);
        });
    };
    const Mask farMesas = mesaMask(515u, 410.0f, 50.0f, 140.0f);
    PaintRange(c, farMesas, {.lit = Hex(0x3e6a70), .shadow = Hex(0x16303a), .haze = Hex(0x184048), .distance = 0.4f, .lightSide = 1.0f, .depth = 50.0f},
               516u);
    AddMist(c, 425.0f, 26.0f, Hex(0x184048), 0.6f, 517u);
    const Mask mesas = mesaMask(506u, 450.0f, 50.0f, 90.0f);
    PaintRange(c, mesas, {.lit = Hex(0x6a4638), .shadow = Hex(0x0c1418), .haze = Hex(0x12262e), .distance = 0.1f, .lightSide = 1.0f, .depth = 60.0f},
               507u);
    // Layered rock: soft, wavering beds of paler and darker stone across the walls, broken by
    // the rock's own cracks, so the mesas read as eroded sandstone and not as bare facets.
    auto strata = [&](const Mask& m, float strength, unsigned seed) {
        ForEachPixel(c, [&](int x, int y, Rgb& p) {
            const float k = m.at(x, y);
            if (k <= 0.0f) return;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float bed = Clamp01(0.5f + 1.3f * Fbm(fx * 0.005f, fy * 0.07f, seed, 3));
            const float rock = RockTexture(fx, fy, seed + 1u, 5.0f);
            p = Mix(p, p * ((0.75f + 0.4f * bed) * (0.55f + 0.5f * rock)), k * strength);
        });
    };
    strata(mesas, 1.0f, 535u);
    strata(farMesas, 0.45f, 537u);
    // The tall rock: a needle well right of the giant, clear of the centre where the serpent
    // swims, catching the giant's light on its left flank.
    const Mask needle = DrawMask(kW, kH, [](cairo_t* cr) {
        TaperedCurve(cr, {800, 480}, {784, 400}, {810, 290}, {790, 170}, 84.0f, 8.0f);
        TaperedCurve(cr, {838, 480}, {850, 446}, {842, 420}, {856, 370}, 40.0f, 6.0f);
        NoisyBlob(cr, 806, 472, 80, 26, 0.2f, 518u);
        cairo_fill(cr);
    });
    ShadeBody(c, needle, 10, Hex(0x08070a), Hex(0x5a4240), -0.8f, -0.4f,
              [](int x, int y) { return RockTexture(static_cast<float>(x), static_cast<float>(y), 508u, 9.0f); });
    AddRimLight(c, needle, -3, -1, Rgb{0.75f, 0.45f, 0.28f}, 2);
    AddRimLight(c, needle, 2, 0, Hex(0x1a4a50), 1);
    // The plain: dark ground with glowing pools.
    const Mask plain = RangeMask(kW, kH, 509u, 478.0f, 14.0f, 200.0f);
    Composite(c, plain, [](int x, int y) {
        const float n = Fbm(static_cast<float>(x) * 0.008f, static_cast<float>(y) * 0.04f, 510u, 5);
        return Mix(Hex(0x081014), Hex(0x1a2428), Clamp01(0.5f + n)) * (1.0f - 0.6f * SmoothStep(480.0f, 600.0f, static_cast<float>(y)));
    });
    for (int i = 0; i < 14; ++i) {
        const float x = 40.0f + HashUnit(i, 0, 511u) * 940.0f, y = 492.0f + HashUnit(i, 1, 511u) * 60.0f;
        const float w = 14.0f + 40.0f * HashUnit(i, 2, 511u) * (y - 470.0f) / 80.0f;
        AddGlow(c, x, y, w, w * 0.14f, Rgb{0.1f, 0.55f, 0.5f} * 0.55f, 1.2f);
        AddGlow(c, x, y - 6.0f, w * 1.8f, w * 0.5f, Rgb{0.02f, 0.1f, 0.1f}, 2.0f);
    }
    // Bulb plants: tall curving stalks with glowing heads, left and right in the foreground.
    const Mask plants = DrawMask(kW, kH, [](cairo_t* cr) {
        const struct {
            float x, h, lean;
        } stalks[] = {{40, 300, 30}, {90, 220, -20}, {130, 160, 25}, {900, 260, -30}, {960, 340, 20}, {1000, 190, -10}, {840, 150, 15}};
        for (const auto& s : stalks) {
            const float base = 600.0f;
            TaperedCurve(cr, {s.x, base + 10}, {s.x + s.lean * 0.2f, base - s.h * 0.4f}, {s.x + s.lean, base - s.h * 0.8f}, {s.x + s.lean * 0.8f, base - s.h}, 12.0f, 5.0f);
            NoisyBlob(cr, s.x + s.lean * 0.8f, base - s.h - 10.0f, 16.0f, 22.0f, 0.12f, 519u);
        }
        NoisyBlob(cr, 60, 610, 140, 40, 0.2f, 520u);
        NoisyBlob(cr, 940, 610, 160, 46, 0.2f, 521u);
        cairo_fill(cr);
    });
    Composite(c, plants, [](int, int) { return Hex(0x030406); });
    AddRimLight(c, plants, 2, -2, Hex(0x1a5a5a), 0);
    const struct {
        float x, y;
    } heads[] = {{64, 290}, {74, 370}, {150, 430}, {876, 330}, {976, 250}, {992, 400}, {852, 440}};
    for (const auto& h : heads) {
        AddGlow(c, h.x, h.y, 40.0f, 44.0f, Rgb{0.1f, 0.35f, 0.35f}, 2.0f);
        AddGlow(c, h.x, h.y, 12.0f, 16.0f, Rgb{0.4f, 0.95f, 0.85f}, 1.5f);
    }
    FinishPainting(c, 512u, 0.06f, 0.35f);
    return c;
}

namespace {

// Scene six's three paintings are one place at three moments, so that each dissolve changes what
// happens there and not where it is: the battlefield under the moon with the sword standing in
// it (the first painting, panned down), the same ground at night with the slain beast roasting
// by the sword (the middle painting, the first one's last 300 rows), and the same ground again
// with a man eating there while the beast's kin leans down out of the sky (the last painting,
// panned up, which passes the middle painting's window half way through the second dissolve).
constexpr int kBattlefieldRows = 768;
constexpr int kRoastTop = 468;                    // the first painting's row at the top of the middle one
constexpr int kJawsShift = 662 - kRoastTop;        // the last painting's rows below the first painting's
constexpr float kCampFireX = 132.0f, kCampFireY = 238.0f;  // in the middle painting
// The feast's fire, the middle painting's one bright shape: its flames lick the carcass.
constexpr float kCampFireWidth = 58.0f, kCampFireHeight = 68.0f;
constexpr unsigned kFeastFireSeed = 909u;

// The battlefield: sky, moon, cloud banks and the ray-marched mountains, before anything stands on
// it. Painted once and shared by the three paintings.
const Canvas& Battlefield() {
    static const Canvas field = [] {
        Canvas c(512, kBattlefieldRows);
        SkyGradient(c, {{0.0f, Hex(0x070912)}, {0.35f, Hex(0x161a30)}, {0.6f, Hex(0x2c2638)}, {0.7f, Hex(0x231c2a)}, {1.0f, Hex(0x120c16)}});
        AddStars(c, 701u, 300, 400.0f, 0.7f);
        AddMoon(c, 262.0f, 140.0f, 62.0f, Hex(0xeceae4), 1.1f, 915u, 0.0f);
        AddClouds(c, 180.0f, 420.0f, 702u, 110.0f, 0.02f, Hex(0xb4aec8), Hex(0x1c1a2c), 262.0f, 140.0f, 0.85f);
        // The mountains, ray marched: the moon stands ahead and high, so the ridges face the
        // viewer in their own shadow and only snow turned to the sky catches its light.
        Terrain t = RangeTerrain({.ridgeScale = 4200.0f, .ridgeShift = 11.0f, .ridgeSeed = 718u, .riseFrom = 2500.0f, .riseTo = 6000.0f,
            .base = 100.0f, .peak = 3600.0f, .swell = RangeSwell{0.3f, 0.7f, 0.8f, 7000.0f, 723u}, .bump = 25.0f, .bumpScale = 300.0f,
            .bumpSeed = 719u, .rockDark = Hex(0x5a5874), .rockLight = Hex(0x74708a), .rockScale = 300.0f, .rockSeed = 721u,
            .foot = Hex(0x2a2236), .footFrom = 80.0f, .footTo = 500.0f, .snow = Hex(0xd4d6ec), .snowFrom = 900.0f, .snowTo = 1200.0f,
            .snowWander = 250.0f, .snowScale = 500.0f, .snowSeed = 722u});
        t.sky = [](V3 d) { return Mix(Hex(0x3a3650), Hex(0x2c2638), SmoothStep(0.0f, 0.2f, d.y)); };
        t.light = {Normalize3({0.35f, 0.85f, 0.4f}), Rgb{1.1f, 1.1f, 1.2f}, Rgb{0.4f, 0.38f, 0.58f}};
        t.reach = {9000.0f, 300.0f, 35000.0f, 3800.0f};
        PaintTerrainView(c, t, {0.0f, 500.0f, 0.0f}, 545.0f, 380.0f, 0.0f, 380);
        AddMist(c, 522.0f, 34.0f, Hex(0x2a2434), 0.6f, 705u);
        return c;
    }();
    return field;
}

// Copies the battlefield into c with its row r on c's row r + dy; rows above it take its top row.
void CopyBattlefield(Canvas& c, int dy) {
    const Canvas& b = Battlefield();
    ForEachPixel(c, [&](int x, int y, Rgb& p) { p = b.at(x, std::clamp(y - dy, 0, b.h - 1)); });
}

// The sword's blade, standing in the ground, its rows moved by dy from the first painting's: a
// long taper from the guard to the buried point, a raised ridge down the middle that parts a
// moonlit face from a dark one, bright edges, and the beast's blood dried on its lower third.
void AddBlade(Canvas& c, float dy) {
    auto half = [](float y) { return 12.0f - 5.0f * SmoothStep(250.0f, 640.0f, y); };
    const Mask blade = DrawMask(c.w, c.h, [dy](cairo_t* cr) {
        Polygon(cr, {{244, 250 + dy}, {268, 250 + dy}, {263, 640 + dy}, {256, 664 + dy}, {249, 640 + dy}});
        cairo_fill(cr);
    });
    Composite(c, blade, [dy, half](int x, int y) {
        const float py = static_cast<float>(y) - dy;
        const float d = (static_cast<float>(x) + 0.5f - 256.0f) / half(py);
        // The left face catches the moon, the right stays dark; the ridge and both edges shine.
        Rgb col = d < 0.0f ? Mix(Hex(0xd8dce8), Hex(0x7a8090), Clamp01(-d)) : Mix(Hex(0x3a3e4a), Hex(0x22242c), Clamp01(d));
        col = col + Hex(0xf0f4ff) * (0.5f * std::exp(-d * d * 60.0f)) + Hex(0xb0b8d0) * (0.4f * SmoothStep(0.75f, 1.0f, std::fabs(d)));
        // Long glints of the moon sliding down the steel.
        col = col * (0.9f + 0.2f * std::sin(py * 0.045f + 1.3f));
        const float blood = SmoothStep(520.0f, 600.0f, py + 30.0f * Fbm(static_cast<float>(x) * 0.2f, py * 0.02f, 726u, 2));
        col = Mix(col, Mix(Hex(0x2a0406), Hex(0x6a0c10), Clamp01(0.6f - d)), blood * 0.85f);
        return col * (0.94f + 0.1f * Fbm(static_cast<float>(x) * 0.3f, py * 0.01f, 717u, 3));
    });
}

// The camp's ground in the middle painting's rows moved by dy: the near field from below the
// far valley floor down, lit by the camp fire, a dark stain where the beast fell by the sword.
void AddCampGround(Canvas& c, float dy) {
    auto edge = [dy](float x) {
        return 146.0f + dy + 16.0f * Fbm(x * 0.012f, 0.5f, 602u, 4) - 0.04f * (x - 256.0f);
    };
    const Mask ground = RidgeMask(c.w, c.h, edge);
    const float fx = kCampFireX, fy = kCampFireY + dy;
    Composite(c, ground, [&](int x, int y) {
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        const float d = std::hypot(px - fx, (py - fy) * 1.6f) / 180.0f;
        // The ground fades up into the valley's haze over 110 rows, and away from the fire it is
        // moonlit earth close to the haze's own value, so the slow pan crosses no dark line.
        const float far = SmoothStep(edge(px) + 110.0f, edge(px), py);
        const float near = SmoothStep(edge(px), edge(px) + 160.0f, py);
        const float stain = std::exp(-std::pow((px - 262.0f) / 60.0f, 2.0f) - std::pow((py - 166.0f - dy) / 14.0f, 2.0f));
        const Rgb moonlit = Mix(Hex(0x3c3450), Hex(0x120e18), near);
        const Rgb earth = Mix(moonlit, Hex(0x7a3c16), std::exp(-d * d * 2.0f)) * RockTexture(px, py - dy, 613u, 6.0f);
        return Mix(Mix(earth, Hex(0x1a0606), stain * 0.7f), c.at(x, y), far * 0.85f);
    });
}

// The spit over the camp fire: two forked posts and the pole, `s` times the size it was laid out
// at around the fire (layout: fire at 256, 268).
void SpitPath(cairo_t* cr, float fx, float fy, float s) {
    cairo_save(cr);
    cairo_translate(cr, fx - 256.0 * s, fy - 268.0 * s);
    cairo_scale(cr, s, s);
    for (float px : {118.0f, 394.0f}) {
        const float d = px < 256 ? -1.0f : 1.0f;
        TaperedCurve(cr, {px, 282}, {px + 2 * d, 230}, {px - 2 * d, 180}, {px, 148}, 13.0f, 9.0f);
        TaperedCurve(cr, {px, 156}, {px + 6 * d, 146}, {px + 12 * d, 136}, {px + 18 * d, 124}, 8.0f, 3.0f);
        TaperedCurve(cr, {px, 156}, {px - 4 * d, 146}, {px - 8 * d, 136}, {px - 12 * d, 126}, 8.0f, 3.0f);
    }
    TaperedCurve(cr, {84, 150}, {200, 148}, {320, 148}, {440, 146}, 7.0f, 7.0f);
    TaperedCurve(cr, {440, 146}, {452, 146}, {456, 160}, {448, 168}, 6.0f, 5.0f);
    cairo_restore(cr);
}

constexpr float kSpitScale = 0.6f;

void AddSpit(Canvas& c, float dy) {
    const Mask wood = DrawMask(c.w, c.h, [dy](cairo_t* cr) {
        SpitPath(cr, kCampFireX, kCampFireY + dy, kSpitScale);
        cairo_fill(cr);
    });
    ShadeBody(c, wood, 2, Hex(0x0c0604), Hex(0x7a3a14), 0.0f, 1.0f, [](int x, int y) {
        return 0.85f + 0.3f * Fbm(static_cast<float>(x) * 0.02f, static_cast<float>(y) * 0.3f, 614u, 3);
    });
}

}  // namespace

Canvas PaintRoast() {
    // The battlefield of the first painting's last window, later that night: the sword still
    // stands where the beast fell, and the beast turns on a spit over a camp fire on the left,
    // on the same ground that the man of the last painting sits on by the same fire. The middle
    // of the lower half stays open for the shape that rises there.
    constexpr int kW = 512, kH = 300;
    Canvas c(kW, kH);
    CopyBattlefield(c, -kRoastTop);
    const float fx = kCampFireX, fy = kCampFireY;
    AddBlade(c, -static_cast<float>(kRoastTop));
    AddCampGround(c, 0.0f);
    AddGlow(c, fx, fy - 30.0f, 220.0f, 140.0f, Rgb{0.24f, 0.08f, 0.02f}, 1.8f);
    AddSpit(c, 0.0f);
    constexpr float kS = kSpitScale;
    auto place = [&](cairo_t* cr) {
        cairo_translate(cr, fx - 256.0 * kS, fy - 268.0 * kS);
        cairo_scale(cr, kS, kS);
    };
    auto at = [&](float x, float y) { return Point{fx + (x - 256.0f) * kS, fy + (y - 268.0f) * kS}; };
    // The carcass: a long scaled body, horned head hanging at the left, tail at the right,
    // legs tied up along the spit.
    const Mask beast = DrawMask(kW, kH, [&](cairo_t* cr) {
        place(cr);
        NoisyBlob(cr, 262, 162, 104, 36, 0.06f, 603u);
        NoisyBlob(cr, 150, 168, 40, 26, 0.06f, 604u, 0.35f);
        TaperedCurve(cr, {140, 176}, {120, 192}, {104, 200}, {86, 206}, 26.0f, 12.0f);   // snout
        TaperedCurve(cr, {146, 152}, {134, 134}, {120, 124}, {100, 118}, 10.0f, 1.0f);   // horn
        TaperedCurve(cr, {160, 150}, {156, 132}, {146, 120}, {132, 112}, 8.0f, 1.0f);
        TaperedCurve(cr, {350, 160}, {392, 168}, {420, 196}, {430, 232}, 30.0f, 2.0f);   // tail
        for (int k = 0; k < 4; ++k) {
            const float x = 206.0f + static_cast<float>(k) * 40.0f;
            TaperedCurve(cr, {x, 184}, {x + 6, 196}, {x + 14, 200}, {x + 22, 196}, 16.0f, 6.0f);
        }
        // A ridge of spines along the back, longest over the shoulders.
        for (int k = 0; k < 9; ++k) {
            const float x = 180.0f + static_cast<float>(k) * 20.0f;
            const float top = 128.0f + 4.0f * std::fabs(static_cast<float>(k) - 4.0f);
            const float len = 0.7f + 0.6f * HashUnit(k, 0, 603u);
            TaperedCurve(cr, {x, top + 12}, {x + 2, top + 4}, {x + 4 * len, top - 2 * len}, {x + 9 * len, top - 10 * len}, 10.0f, 0.5f);
        }
        cairo_fill(cr);
    });
    ShadeBody(c, beast, 6, Hex(0x0e0504), Hex(0xa8501c), 0.0f, 1.0f, [](int x, int y) {
        return Scales(static_cast<float>(x), static_cast<float>(y), 605u, 4.5f) * 0.85f + 0.1f;
    });
    AddRimLight(c, beast, 0, 3, Rgb{1.0f, 0.55f, 0.15f}, 1);
    // Fat dripping as glints under the belly.
    for (int i = 0; i < 10; ++i) {
        const Point g = at(190.0f + 150.0f * HashUnit(i, 0, 615u), 196.0f + 12.0f * HashUnit(i, 1, 615u));
        AddGlow(c, g.x, g.y, 1.4f, 2.6f, Rgb{1.0f, 0.8f, 0.4f}, 2.0f);
    }
    // Smoke rising from the fire past the carcass and drifting right into the trees.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fxp = static_cast<float>(x), fyp = static_cast<float>(y);
        const float rise = Clamp01((fy - 40.0f - fyp) / 150.0f);
        const float spread = 24.0f + (fy - fyp) * 0.45f;
        const float d = (fxp - fx - 20.0f - rise * rise * 160.0f - Fbm(fyp * 0.01f, 1.0f, 606u, 3) * 50.0f) / spread;
        const float n = Clamp01(0.5f + Fbm(fxp * 0.015f, fyp * 0.02f, 607u, 5));
        p = p + Hex(0x40302a) * (std::exp(-d * d) * n * 0.4f * SmoothStep(fy - 20.0f, fy - 90.0f, fyp));
    });
    // The same fire as the last painting's, which dissolves in over it.
    AddCampfire(c, fx, fy, kCampFireWidth, kCampFireHeight, kFeastFireSeed);
    // The flames' yellow pulled toward orange: faded in over the cold battlefield, a yellow
    // flame would pass through olive green. Eased in round the fire so no box shows.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float ax = std::fabs(static_cast<float>(x) - fx), py = static_cast<float>(y);
        const float near = SmoothStep(70.0f, 45.0f, ax) * SmoothStep(fy + 12.0f, fy + 2.0f, py) * SmoothStep(fy - 95.0f, fy - 75.0f, py);
        if (near <= 0.0f) return;
        const float yellow = Clamp01((p.g - p.b) * 1.5f) * Clamp01((p.r - 0.4f) * 2.0f);
        p.g -= 0.25f * yellow * p.g * near;
    });
    FinishPainting(c, 609u, 0.07f, 0.35f);
    return c;
}

Canvas PaintSword() {
    // Panned downwards: the pommel against a haloed moon, the crossguard, the long blade through
    // moonlit cloud banks past snowy far ridges, and at the bottom the slain creature it stands
    // in: its neck slumped to the left, the head on the ground, blood where the blade went in.
    constexpr int kW = 512, kH = kBattlefieldRows;
    Canvas c = Battlefield();
    // The sword: its blade first, so that the body it stands in covers the buried end.
    AddBlade(c, 0.0f);
    // The creature: a great body across the bottom, spines along its back, its head and horn
    // sunk on the right, a limp clawed forelimb in front. Laid out for a head on the left and
    // drawn mirrored, so that its bulk lies where the middle painting's carcass turns over the
    // fire and its head clear of that fire when the one dissolves into the other.
    const Mask body = DrawMask(kW, kH, [](cairo_t* cr) {
        Mirror(cr);
        NoisyBlob(cr, 330, 724, 270, 112, 0.05f, 706u);
        // Spines along the back and neck, each its own length and lean.
        for (int i = 0; i < 14; ++i) {
            const float t = static_cast<float>(i) / 13.0f;
            const float x = 110.0f + t * 440.0f;
            const float y = x < 200.0f ? 640.0f - (x - 110.0f) * 0.1f : 616.0f + 0.00035f * (x - 330.0f) * (x - 330.0f) * 0.8f;
            const float len = (16.0f + 30.0f * HashUnit(i, 0, 708u)) * (1.0f - 0.4f * std::fabs(t - 0.4f));
            const float lean = 6.0f + 12.0f * HashUnit(i, 1, 708u);
            TaperedCurve(cr, {x, y + 16}, {x + 2, y}, {x + lean * 0.5f, y - len * 0.5f}, {x + lean, y - len}, 8.0f + len * 0.35f, 0.8f);
        }
        cairo_fill(cr);
    });
    ShadeBody(c, body, 14, Hex(0x16121e), Hex(0x7a7898), -0.15f, -1.0f, [](int x, int y) {
        // Scales larger along the back than on the flank, a paler belly band low down.
        const float fy = static_cast<float>(y);
        const float size = 10.0f + 12.0f * SmoothStep(740.0f, 620.0f, fy);
        const float belly = 0.15f * SmoothStep(740.0f, 770.0f, fy);
        return 0.45f + belly + 0.55f * Scales(static_cast<float>(x), fy, 709u, size);
    });
    // Moonlight on the upper edge of the whole silhouette, a cold rim on the spines.
    AddRimLight(c, body, 0, -4, Hex(0x8a8cb4), 2);
    AddRimLight(c, body, 2, -2, Hex(0x4a4c70), 0);
    // The neck arching over in front of the body to the left and down, the head on the ground,
    // jaw fallen open; its own outline and rim keep it apart from the bulk behind.
    const Mask neck = DrawMask(kW, kH, [](cairo_t* cr) {
        Mirror(cr);
        TaperedCurve(cr, {240, 690}, {196, 630}, {150, 640}, {136, 712}, 84.0f, 54.0f);
        NoisyBlob(cr, 116, 726, 58, 30, 0.04f, 707u, 0.22f);                                    // skull
        TaperedCurve(cr, {90, 728}, {60, 734}, {30, 742}, {2, 750}, 40.0f, 18.0f);             // snout
        TaperedCurve(cr, {100, 752}, {70, 758}, {40, 764}, {12, 770}, 22.0f, 10.0f);           // lower jaw, fallen open
        TaperedCurve(cr, {140, 706}, {170, 690}, {200, 682}, {236, 684}, 16.0f, 1.0f);         // horns swept back
        TaperedCurve(cr, {128, 702}, {146, 676}, {170, 660}, {200, 652}, 13.0f, 1.0f);
        cairo_fill(cr);
    });
    ShadeBody(c, neck, 10, Hex(0x0e0a14), Hex(0x706e8e), 0.3f, -1.0f,
              [](int x, int y) { return 0.45f + 0.55f * Scales(static_cast<float>(x), static_cast<float>(y), 724u, 9.0f); });
    AddRimLight(c, neck, 0, -3, Hex(0x9a9cc4), 1);
    AddRimLight(c, neck, -3, 0, Hex(0x100e18) * -1.0f, 1);
    AddGlow(c, kW - 104.0f, 720.0f, 4.0f, 2.0f, Rgb{0.25f, 0.26f, 0.3f}, 1.5f);   // the dull open eye
    // The tongue lolling out of the fallen jaw onto the ground: the beast is dead, not asleep.
    const Mask tongue = DrawMask(kW, kH, [](cairo_t* cr) {
        Mirror(cr);
        TaperedCurve(cr, {84, 746}, {70, 752}, {62, 760}, {66, 770}, 11.0f, 7.0f);
        cairo_fill(cr);
    });
    ShadeBody(c, tongue, 2, Hex(0x2a0608), Hex(0x9a3038), 0.3f, -1.0f, [](int, int) { return 1.0f; });
    const Mask limb = DrawMask(kW, kH, [](cairo_t* cr) {
        Mirror(cr);
        TaperedCurve(cr, {150, 700}, {180, 740}, {220, 756}, {270, 764}, 44.0f, 26.0f);
        for (int k = 0; k < 3; ++k) {
            const float x = 270.0f, y = 758.0f + static_cast<float>(k) * 6.0f;
            TaperedCurve(cr, {x, y}, {x + 20, y - 4 + k * 3}, {x + 34, y + 2 + k * 4}, {x + 40, y + 14 + k * 2}, 9.0f, 1.0f);
        }
        cairo_fill(cr);
    });
    ShadeBody(c, limb, 6, Hex(0x0e0a14), Hex(0x56546e), -0.2f, -1.0f,
              [](int x, int y) { return 0.4f + 0.6f * Scales(static_cast<float>(x), static_cast<float>(y), 716u, 11.0f); });
    AddRimLight(c, limb, 0, -3, Hex(0x8a88a8), 1);
    // The hilt above the body.
    const Mask hilt = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_arc(cr, 256, 124, 15, 0, 6.2831853);
        cairo_fill(cr);
        Polygon(cr, {{248, 136}, {264, 136}, {266, 232}, {246, 232}});
        cairo_fill(cr);
        TaperedCurve(cr, {176, 218}, {214, 246}, {298, 246}, {336, 218}, 14.0f, 14.0f);
        cairo_fill(cr);
        NoisyBlob(cr, 256, 244, 20, 14, 0.04f, 710u);
        cairo_fill(cr);
    });
    ShadeBody(c, hilt, 3, Hex(0x0c0a08), Hex(0xb09870), -0.2f, -1.0f, [](int x, int y) {
        // Leather binding on the grip, worked metal elsewhere.
        const bool grip = y > 140 && y < 230 && std::abs(x - 256) < 10;
        return grip ? 0.7f + 0.35f * (0.5f + 0.5f * std::sin(static_cast<float>(y) * 1.1f + static_cast<float>(x) * 0.3f)) : 1.0f;
    });
    AddGlow(c, 256.0f, 124.0f, 5.0f, 5.0f, Rgb{0.8f, 0.2f, 0.15f}, 1.5f);   // a stone in the pommel
    AddGlow(c, 250.0f, 300.0f, 10.0f, 60.0f, Rgb{0.35f, 0.35f, 0.42f}, 2.0f);
    // Where the blade enters: a torn wound, dark blood running down the flank with a wet sheen.
    const Mask blood = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 256, 624, 22, 8, 0.3f, 721u);
        for (int k = 0; k < 3; ++k) {
            const float x = 246.0f + 9.0f * static_cast<float>(k) + 4.0f * HashUnit(k, 1, 722u), len = 24.0f + 50.0f * HashUnit(k, 0, 722u);
            const float sway = (HashUnit(k, 2, 722u) - 0.5f) * 10.0f;
            TaperedCurve(cr, {x, 624}, {x + sway, 624 + len * 0.4f}, {x - sway, 624 + len * 0.7f}, {x + sway * 0.5f, 624 + len},
                         7.0f - 2.0f * static_cast<float>(k), 2.0f);
        }
        cairo_fill(cr);
    });
    Composite(c, blood, [](int x, int y) {
        return Mix(Hex(0x3a0408), Hex(0x8a1014), 0.5f + 0.5f * Fbm(static_cast<float>(x) * 0.2f, static_cast<float>(y) * 0.1f, 723u, 2));
    }, 0.9f);
    // The wet blood catches the moon along its upper edges.
    AddRimLight(c, blood, -1, -2, Hex(0xb05a64), 0);
    AddGlow(c, 256.0f, 622.0f, 30.0f, 10.0f, Rgb{-0.06f, -0.07f, -0.07f}, 1.5f);
    FinishPainting(c, 712u, 0.07f, 0.3f);
    return c;
}

Canvas PaintJaws() {
    // Panned upwards: at the bottom the man sits eating by the camp fire of the middle painting,
    // on the same ground, the spit and the sword beside him; above him, filling the sky, the
    // slain beast's kin leans down with its jaws wide open, teeth and a burning eye, the moon
    // of the first painting behind its head.
    constexpr int kW = 512, kH = 1024;
    constexpr float kShift = static_cast<float>(kJawsShift);
    constexpr float kCamp = static_cast<float>(kJawsShift + kRoastTop);  // the middle painting's row 0
    Canvas c(kW, kH);
    CopyBattlefield(c, kJawsShift);
    AddStars(c, 911u, 140, 230.0f, 0.6f);
    AddBlade(c, kShift);
    // The maw: the throat's red glow between the jaws.
    const Mask maw = DrawMask(kW, kH, [](cairo_t* cr) {
        SmoothPolygon(cr, {{600, 300}, {480, 330}, {390, 360}, {290, 395}, {180, 420}, {130, 440}, {170, 640}, {230, 600}, {320, 530}, {420, 460}, {600, 400}});
        cairo_fill(cr);
    });
    Composite(c, maw, [](int x, int y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float d = std::hypot(fx - 520.0f, fy - 380.0f) / 420.0f;
        // Wet ridges across the palate, running across the line of the jaws.
        const float ridges = 0.8f + 0.3f * std::sin((fx * 0.96f - fy * 0.29f) * 0.13f + 2.0f * Fbm(fx * 0.01f, fy * 0.01f, 917u, 2));
        return Mix(Hex(0x7a1c14), Hex(0x140404), Clamp01(d)) * ridges * (0.85f + 0.3f * Fbm(fx * 0.03f, fy * 0.03f, 915u, 3));
    });
    const Mask head = DrawMask(kW, kH, [](cairo_t* cr) {
        // Neck and skull coming in from the top right.
        NoisyBlob(cr, 560, 120, 180, 260, 0.05f, 901u);
        // Upper jaw: brow, long snout, the mouth line underneath.
        SmoothPolygon(cr, {{600, 40}, {430, 10}, {330, 70}, {250, 170}, {170, 300}, {110, 390}, {100, 420}, {130, 440}, {180, 420}, {290, 395}, {390, 360},
                     {480, 330}, {600, 300}});
        cairo_fill(cr);
        // Lower jaw, dropped wide open.
        SmoothPolygon(cr, {{600, 400}, {420, 460}, {320, 530}, {230, 600}, {170, 640}, {150, 680}, {190, 700}, {280, 660}, {380, 610}, {480, 580}, {600, 570}});
        cairo_fill(cr);
        // Brow ridge over the eye and a knob over the nostril break the long line of the snout.
        NoisyBlob(cr, 340, 128, 62, 30, 0.1f, 921u, -0.75f);
        NoisyBlob(cr, 142, 362, 26, 18, 0.1f, 922u, -0.9f);
        // Horns sweeping back and a crest of spikes.
        TaperedCurve(cr, {420, 60}, {470, 0}, {540, -30}, {620, -40}, 50.0f, 4.0f);
        TaperedCurve(cr, {340, 110}, {360, 40}, {400, -10}, {460, -40}, 30.0f, 2.0f);
        // Spikes along the ridge of the snout, leaning back over the head.
        for (int k = 0; k < 6; ++k) {
            const float t = static_cast<float>(k) / 5.0f;
            const Point b{184.0f + 150.0f * t, 282.0f - 214.0f * t};
            const float len = 22.0f + 14.0f * t;
            TaperedCurve(cr, {b.x + 6, b.y + 6}, {b.x - len * 0.3f, b.y - len * 0.5f}, {b.x - len * 0.4f, b.y - len * 0.8f}, {b.x - len * 0.2f, b.y - len}, 18.0f, 1.0f);
        }
        cairo_fill(cr);
    });
    ShadeBody(c, head, 28, Hex(0x0a0608), Hex(0x9a5238), -0.5f, 1.0f, [](int x, int y) {
        // Scales small on the snout, large over the skull, their contrast kept low so that the
        // big form and not the pattern is what reads.
        const float size = 11.0f + 12.0f * SmoothStep(120.0f, 560.0f, static_cast<float>(x) + 0.5f * static_cast<float>(y));
        return 0.66f + 0.34f * Scales(static_cast<float>(x), static_cast<float>(y), 903u, size);
    });
    // The head's big form: a broad volume over the whole silhouette, its top turned to the cold
    // moon behind it and falling into shadow down the flank, its underside and the jaws' edges
    // lit from below by the throat and the fire; shadow pooled in the hollow under the brow.
    {
        const Mask top = VolumeLight(head, 44, -0.35f, -0.9f, 0.35f, 4.0f);
        const Mask under = VolumeLight(head, 36, 0.25f, 1.0f, 0.3f, 4.0f);
        Composite(c, head, [&](int x, int y) {
            const float t = top.at(x, y), u = under.at(x, y);
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float hollow = std::exp(-std::pow((fx - 330.0f) / 90.0f, 2.0f) - std::pow((fy - 200.0f) / 40.0f, 2.0f));
            const Rgb p = c.at(x, y);
            return p * (0.62f + 0.75f * t * t) * (1.0f - 0.3f * hollow) + Rgb{0.6f, 0.2f, 0.08f} * (0.3f * u * u * u) +
                   Hex(0x7a78a8) * (0.3f * std::pow(t, 6.0f));
        });
    }
    AddRimLight(c, head, 0, 5, Rgb{0.7f, 0.22f, 0.1f}, 2);
    AddRimLight(c, head, -4, -3, Hex(0x7a78a8), 2);   // the moon behind the head
    const Mask teeth = DrawMask(kW, kH, [](cairo_t* cr) {
        Teeth(cr, {130, 432}, {290, 396}, 6, 70.0f, -0.15f, 1.0f, 904u);
        Teeth(cr, {290, 396}, {560, 316}, 8, 90.0f, -0.1f, 1.0f, 905u);
        Teeth(cr, {170, 632}, {320, 532}, 6, 60.0f, 0.35f, -1.0f, 906u);
        Teeth(cr, {320, 532}, {560, 410}, 8, 80.0f, 0.3f, -1.0f, 907u);
        cairo_fill(cr);
    });
    // Each tooth its own shade of old ivory, stained near the gum.
    ShadeBody(c, teeth, 3, Hex(0x2a1c14), Hex(0xe8dcc0), -0.3f, 0.7f,
              [](int x, int y) { return 0.7f + 0.35f * HashUnit(x / 22, y / 60, 918u) + 0.08f * Fbm(static_cast<float>(x) * 0.1f, static_cast<float>(y) * 0.1f, 919u, 2); });
    // The eye: a burning slit under the brow, and a nostril's ember glow near the snout tip.
    // The eye is the last thing the scene holds before the white: a large almond of molten gold
    // under the brow, a black slit, a white-hot ring round it and a glow on the scales about it.
    AddGlow(c, 345.0f, 165.0f, 110.0f, 70.0f, Rgb{0.45f, 0.22f, 0.03f}, 2.0f);
    const Mask eye = DrawMask(kW, kH, [](cairo_t* cr) {
        NoisyBlob(cr, 345, 165, 34, 13, 0.0f, 925u, -0.25f);
        cairo_fill(cr);
    });
    Composite(c, eye, [](int x, int y) {
        const float dx = (static_cast<float>(x) - 345.0f) / 34.0f, dy = (static_cast<float>(y) - 165.0f) / 13.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float slit = SmoothStep(0.16f, 0.08f, std::fabs(dx + 0.25f * dy)) * SmoothStep(1.0f, 0.7f, std::fabs(dy));
        const Rgb iris = Mix(Hex(0xfff0b0), Hex(0xd86a10), SmoothStep(0.1f, 1.0f, r));
        return Mix(iris, Hex(0x100402), slit);
    });
    AddRimLight(c, eye, 0, 3, Rgb{1.0f, 0.7f, 0.3f}, 1);
    AddGlow(c, 140.0f, 380.0f, 12.0f, 7.0f, Rgb{0.5f, 0.15f, 0.05f}, 1.5f);
    // A wisp of smoke from the nostril drifting down towards the man.
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        if (y < 380 || y > 760) return;
        const float fy = static_cast<float>(y), fxp = static_cast<float>(x);
        const float cx = 140.0f - (fy - 380.0f) * 0.15f + 30.0f * Fbm(fy * 0.01f, 2.0f, 916u, 3);
        const float d = (fxp - cx) / (12.0f + (fy - 380.0f) * 0.12f);
        p = p + Hex(0x3a2a30) * (std::exp(-d * d) * 0.45f * Clamp01(0.5f + Fbm(fxp * 0.03f, fy * 0.02f, 917u, 4)) * SmoothStep(760.0f, 420.0f, fy));
    });
    // Ground, spit and the man by the fire, a leg of meat raised to his mouth. Laid out for a man
    // at column 234 on the ground at row 946 with the fire at (300, 948), drawn where the middle
    // painting's fire burns.
    AddCampGround(c, kCamp);
    AddSpit(c, kCamp);
    const float fx = kCampFireX, fy = kCampFireY + kCamp;
    constexpr float kManScale = 0.62f;  // the size of the spit and the fire of the middle painting
    const Mask man = DrawMask(kW, kH, [&](cairo_t* cr) {
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, kManScale, kManScale);
        cairo_translate(cr, -300.0, -948.0);
        // Hooded and cloaked, sitting hunched towards the fire with his knees drawn up, biting
        // into a leg of meat held to his mouth.
        Polygon(cr, {{214, 874}, {240, 870}, {252, 888}, {262, 912}, {280, 922}, {288, 934}, {284, 946}, {198, 947}, {200, 916}, {206, 890}});
        cairo_new_sub_path(cr);
        cairo_arc(cr, 236, 864, 11, 0, 6.2831853);                                              // hood
        Polygon(cr, {{222, 864}, {222, 850}, {234, 853}});                                       // hood's peak
        TaperedCurve(cr, {250, 896}, {262, 892}, {264, 876}, {254, 866}, 10.0f, 7.0f);           // arm bent to the mouth
        TaperedCurve(cr, {250, 866}, {258, 860}, {266, 856}, {274, 850}, 3.5f, 3.0f);            // bone
        NoisyBlob(cr, 262, 860, 11, 7, 0.1f, 919u, -0.5f);                                       // the meat at his mouth
        TaperedCurve(cr, {254, 904}, {262, 918}, {270, 926}, {280, 928}, 9.0f, 7.0f);            // other arm on the knees
        cairo_fill(cr);
    });
    // A dark cloak turned from the fire, its near edge lit.
    ShadeBody(c, man, 4, Hex(0x070405), Hex(0x5a2c14), 1.0f, 0.2f, [](int x, int y) {
        return 0.85f + 0.3f * Fbm(static_cast<float>(x) * 0.2f, static_cast<float>(y) * 0.05f, 923u, 2);
    });
    AddRimLight(c, man, 3, 0, Rgb{1.0f, 0.55f, 0.18f}, 0);
    AddRimLight(c, man, -2, -2, Hex(0x3a3040), 0);
    AddGlow(c, fx - 55.0f * kManScale, fy - 82.0f * kManScale, 3.0f, 3.5f, Rgb{0.5f, 0.24f, 0.08f}, 1.5f);   // his face in the firelight
    AddCampfire(c, fx, fy, kCampFireWidth, kCampFireHeight, kFeastFireSeed);
    FinishPainting(c, 910u, 0.07f, 0.3f);
    return c;
}
