// Glows and sprites for additive drawing: light on pure black, falling to black well inside the edge.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"

namespace {

// Additive pictures end at least this far inside their edge.
constexpr int kBlackMargin = 3;

// Glows are added on top of one another, often many in one spot. A sprite whose core is white
// turns every pile white with a coloured rim, and a fade then greys it. So the halo peaks at
// most kHaloPeak in its strongest channel and the core adds at most kCoreLift, mostly in the
// halo's own hue: a pile brightens in its own colour before it saturates. A small hot point
// (kSpark, halfway between the core's own colour and the halo's hue, under a third of the
// core's radius) keeps a lone glow reading as a light rather than a smudge; piles overlap in
// it only where sprites nearly coincide.
constexpr float kHaloPeak = 0.56f, kCoreLift = 0.42f, kCoreOwnColour = 0.05f, kSpark = 0.38f, kSparkOwnColour = 0.2f;
// Nothing passes kPeak: above kKnee all channels bend back alike.
constexpr float kKnee = 0.8f, kPeak = 0.94f;
// A glow drawn alone may be bright, but a core summed far past white clips to a flat plateau.
// Its core keeps kAloneCoreHue of the halo's hue, and above kAloneKnee its strongest channel
// bends toward kAlonePeak (all channels alike, so the hue holds) and still rises toward the
// centre however hot the sum: a bright light with a hue and a soft falloff, not a white disc.
constexpr float kAloneCoreHue = 0.35f, kAloneKnee = 0.5f, kAlonePeak = 1.0f;
constexpr float kBalance = 0.8f;

float MaxChannel(Rgb p) { return std::max({p.r, p.g, p.b}); }

// Above knee the strongest channel bends smoothly toward peak; every channel is scaled alike.
Rgb SoftLimit(Rgb p, float knee, float peak) {
    const float m = MaxChannel(p);
    if (m <= knee) return p;
    const float span = peak - knee;
    return p * ((knee + span * (1.0f - std::exp(-(m - knee) / span))) / m);
}

}  // namespace

Canvas PaintGlow(int size, float rx, float ry, Rgb halo, Rgb core, float haloPower, float corePower, float coreRadius, unsigned seed,
                 float texture) {
    Canvas c(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    // A pile of blue or violet glows clips blue first; whichever of red and green is then far
    // ahead of the other reaches 255 alone and rings the pile in cyan or pink. With the weaker
    // of the two at least kBalance of the other, a pile whitens through its own hue instead.
    if (halo.b > halo.r && halo.b > halo.g) {
        float& weak = halo.r < halo.g ? halo.r : halo.g;
        weak = std::max(weak, kBalance * std::max(halo.r, halo.g));
    }
    const float hm = MaxChannel(halo);
    const Rgb haloScaled = hm > kHaloPeak ? halo * (kHaloPeak / hm) : halo;  // dim glows stay as dim
    // The core in the halo's hue with some of its own (whiter) colour left in it.
    const Rgb coreHue = hm > 0.0f ? Mix(halo * (1.0f / hm), core * (1.0f / std::max(MaxChannel(core), 1e-6f)), kCoreOwnColour) : core;
    const Rgb coreScaled = coreHue * (std::min(kCoreLift, MaxChannel(core)) / std::max(MaxChannel(coreHue), 1e-6f));
    // Only the large glows get the cloudy texture (the birth flash, the wings); each is drawn
    // on its own, not piled, and keeps a bright core tinted toward its halo.
    const bool drawnAlone = texture > 0.0f;
    const Rgb aloneCore = hm > 0.0f ? Mix(core, halo * (MaxChannel(core) / hm), kAloneCoreHue) : core;
    const Rgb sparkHue = Mix(coreHue, core * (1.0f / std::max(MaxChannel(core), 1e-6f)), kSparkOwnColour);
    const Rgb sparkColour = sparkHue * (std::min(kSpark, MaxChannel(core)) / std::max(MaxChannel(sparkHue), 1e-6f));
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
        const float sd = cd * 12.0f;
        const float spark = sd < 1.0f ? (1.0f - sd) * (1.0f - sd) : 0.0f;
        p = drawnAlone ? SoftLimit(halo * h + aloneCore * k, kAloneKnee, kAlonePeak)
                       : SoftLimit(haloScaled * h + coreScaled * k + sparkColour * spark, kKnee, kPeak);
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
    // The scene tilts the paddle to about two fifths of its height and spins it among orange
    // sparks, so the blades are broad, a deeper red than the sparks, with black (invisible when
    // added) gaps between them and a hot hub: it still reads as a pinwheel seen nearly edge-on.
    constexpr int kBlades = 5;
    constexpr float kTwoPi = 6.2831853f;
    constexpr float kHub = 22.0f, kBladeStart = 28.0f, kTip = 117.0f;
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = static_cast<float>(x) + 0.5f - 128.0f, dy = static_cast<float>(y) + 0.5f - 128.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float r = d / kTip;
        // Each blade sweeps back as it leaves the hub and widens toward its tip.
        const float sweep = 1.1f * r * r;
        float f = (std::atan2(dy, dx) + sweep) / kTwoPi * kBlades;
        f -= std::floor(f);
        const float width = 0.46f + 0.22f * r;
        const float arc = d * kTwoPi / kBlades;  // pixels per blade period at this radius
        // Coverage with a soft edge on every side, widening toward the tip (the outline the
        // tilted, spinning paddle shows), so its silhouette does not step; the tip is cut on a slant.
        // Signed distance in pixels to the nearer edge of the blade, negative in the gap.
        const bool inside = f < width;
        const float across = inside ? std::min(f, width - f) * arc : -std::min(f - width, 1.0f - f) * arc;
        // 0 at the leading edge, 1 at the trailing one (gap pixels take the nearer edge's).
        const float t = inside ? f / width : (f > (1.0f + width) * 0.5f ? 0.0f : 1.0f);
        const float tip = kTip - 18.0f * t;
        const float soft = 1.0f + 2.5f * r * r;
        const float cover = Clamp01(across / soft + 0.5f) * Clamp01((tip - d) / (2.0f * soft)) * Clamp01(d - kBladeStart);
        const float streak = Fbm(t * 6.0f, r * 4.0f, 77u, 3);
        // Lit along the leading edge, shadowed toward the trailing one, hotter near the hub.
        const float light = 0.7f + 0.4f * std::pow(1.0f - t, 3.0f) - 0.3f * t + 0.12f * streak;
        const Rgb body = Mix(Rgb{1.0f, 0.58f, 0.12f}, Rgb{0.88f, 0.16f, 0.04f}, SmoothStep(0.2f, 0.9f, r));
        const Rgb edge = Rgb{1.0f, 0.82f, 0.35f} * (Clamp01(1.0f - std::fabs(across) / 3.0f) * (1.0f - t) * 0.5f);
        p = (body * std::max(light, 0.1f) + edge) * cover;
        // The hub: a hot core inside a gold ring, a dark gap between it and the blades.
        const float ring = Clamp01(1.0f - std::fabs(d - kHub + 2.0f) / 2.5f);
        const float core = std::pow(Clamp01(1.0f - d / kHub), 0.8f);
        p = p + Rgb{1.0f, 0.7f, 0.25f} * (ring * 0.8f) + Rgb{1.0f, 0.92f, 0.7f} * core;
    });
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
