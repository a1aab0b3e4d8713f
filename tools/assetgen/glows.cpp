// Glows and sprites for additive drawing: light on pure black, falling to black well inside the edge.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"

namespace {

// Additive pictures end at least this far inside their edge.
constexpr int kBlackMargin = 3;

}  // namespace

Canvas PaintGlow(int size, float rx, float ry, Rgb halo, Rgb core, float haloPower, float corePower, float coreRadius, unsigned seed,
                 float texture) {
    Canvas c(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = (static_cast<float>(x) + 0.5f - half) / (half * rx);
        const float dy = (static_cast<float>(y) + 0.5f - half) / (half * ry);
        const float d2 = dx * dx + dy * dy;
        if (d2 >= 1.0f) return;
        // A faint cloudy structure keeps a large glow from looking like a plastic disc.
        const float n = 1.0f + texture * Fbm(static_cast<float>(x) * 0.03f, static_cast<float>(y) * 0.03f, seed, 4);
        const float h = std::pow(1.0f - d2, haloPower) * n;
        const float cd = d2 / (coreRadius * coreRadius);
        const float k = cd < 1.0f ? std::pow(1.0f - cd, corePower) : 0.0f;
        p = halo * h + core * k;
    });
    FadeBorder(c, kBlackMargin, 4);
    return c;
}

Canvas PaintWingGlow() {
    // A dim oval of light with fine veins radiating from the wing root (the left edge's middle).
    Canvas c = PaintGlow(256, 0.9f, 0.62f, {0.30f, 0.40f, 0.72f}, {0.35f, 0.40f, 0.55f}, 1.6f, 2.0f, 0.45f, 31u, 0.25f);
    const Mask veins = DrawMask(256, 256, [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.6);
        for (int i = 0; i < 9; ++i) {
            const double a = -0.9 + i * 0.225;
            cairo_move_to(cr, 20, 128);
            cairo_curve_to(cr, 80, 128 + a * 40, 150, 128 + a * 90, 236, 128 + a * 85);
        }
        cairo_stroke(cr);
    });
    ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + Rgb{0.25f, 0.32f, 0.5f} * (veins.at(x, y) * Clamp01(p.b * 2.5f)); });
    FadeBorder(c, 3, 4);
    return c;
}

Canvas PaintPinwheel() {
    Canvas c(256, 256);
    const Mask blades = DrawMask(256, 256, [](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * 1.0471976f;
            auto rot = [&](float r, float t) {
                return Point{128.0f + r * std::cos(a + t), 128.0f + r * std::sin(a + t)};
            };
            // A blade sweeps back as it leaves the hub, like a sickle.
            TaperedCurve(cr, rot(10, 0), rot(45, 0.15f), rot(85, 0.55f), rot(112, 1.05f), 26.0f, 2.0f);
        }
        cairo_fill(cr);
        cairo_arc(cr, 128, 128, 16, 0, 6.2831853);
        cairo_fill(cr);
    });
    Mask soft = blades;
    Blur(soft, 2);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = static_cast<float>(x) - 128.0f, dy = static_cast<float>(y) - 128.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / 118.0f;
        // Brushed metal: grey with streaks around the hub, brighter toward the blades' leading edges.
        const float ang = std::atan2(dy, dx);
        const float streak = Fbm(ang * 8.0f, r * 3.0f, 77u, 3);
        const float shade = 0.42f + 0.25f * streak + 0.2f * (1.0f - r);
        const float edge = Clamp01(blades.at(x, y) - soft.at(x, y) * 0.6f) * 0.5f;
        const float k = blades.at(x, y) * (shade + edge);
        p = Rgb{0.80f, 0.82f, 0.86f} * k;
    });
    AddGlow(c, 128, 128, 34, 34, {0.5f, 0.5f, 0.55f}, 2.0f);
    FadeBorder(c, 4, 6);
    return c;
}

Canvas PaintEmblem() {
    const Mask shape = DrawMask(256, 256, [](cairo_t* cr) {
        cairo_set_line_width(cr, 5);
        cairo_arc(cr, 128, 128, 92, 0, 6.2831853);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 128, 128, 80, 0, 6.2831853);
        cairo_stroke(cr);
        // An eight-pointed star: two overlapping squares of long and short rays.
        std::vector<Point> star;
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 0.39269908f - 1.5707963f;
            const float r = (i % 2 == 0) ? ((i % 4 == 0) ? 74.0f : 52.0f) : 20.0f;
            star.push_back({128.0f + r * std::cos(a), 128.0f + r * std::sin(a)});
        }
        Polygon(cr, star);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 128, 128, 11, 0, 6.2831853);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_arc(cr, 128, 128, 5, 0, 6.2831853);
        cairo_fill(cr);
    });
    Mask glow = shape;
    Blur(glow, 6);
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        p = Rgb{0.97f, 0.97f, 1.0f} * shape.at(x, y) + Rgb{0.35f, 0.45f, 0.75f} * (glow.at(x, y) * 0.9f);
    });
    FadeBorder(c, 3, 6);
    return c;
}
