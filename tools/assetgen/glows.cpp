// Glows and sprites for additive drawing: light on pure black, falling to black well inside the edge.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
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

namespace {

// Soft coverage of a shape from its signed distance (negative inside), over `soft` units.
float Cover(float sd, float soft) { return Clamp01(0.5f - sd / soft); }

// A tapering limb from a (radius ra) to b (radius rb): signed distance of p.
float Limb(float px, float py, float ax, float ay, float bx, float by, float ra, float rb) {
    const float ex = bx - ax, ey = by - ay, qx = px - ax, qy = py - ay;
    const float h = Clamp01((qx * ex + qy * ey) / (ex * ex + ey * ey));
    const float dx = qx - ex * h, dy = qy - ey * h;
    return std::sqrt(dx * dx + dy * dy) - (ra + (rb - ra) * h);
}

// One wing lobe in the wing quad's own units: a teardrop from root to tip, narrower on its
// leading side (-y) than on its trailing side. Gives coverage, how near the margin (0 on the
// axis, 1 at the edge) and the veins, which fan out from the root and run into the margin.
struct Lobe {
    float rootX, rootY, tipX, tipY, lead, trail;
};
struct LobeSample {
    float cover = 0, margin = 0, vein = 0, along = 0;
};
LobeSample SampleLobe(const Lobe& l, float s, float t) {
    const float ex = l.tipX - l.rootX, ey = l.tipY - l.rootY;
    const float len = std::sqrt(ex * ex + ey * ey);
    const float qx = s - l.rootX, qy = t - l.rootY;
    const float x = (qx * ex + qy * ey) / len, y = (qy * ex - qx * ey) / len;
    const float q = x / len;
    LobeSample r;
    if (q <= 0.0f || q >= 1.0f) return r;
    // Widest a little before the middle, rounded at the root, a blunt rounded tip.
    const float shape = std::sqrt(q) * std::pow(1.0f - q, 0.55f) / 0.475f;
    const float w = (y < 0.0f ? l.lead : l.trail) * shape;
    if (w <= 0.0f) return r;
    r.cover = Cover(std::fabs(y) - w, 0.7f);
    r.margin = Clamp01(std::fabs(y) / w);
    r.along = q;
    // Veins: four soft lines leaving the root together and spreading outward along the wing.
    const float fan[] = {-0.55f, -0.1f, 0.35f, 0.75f};
    for (float f : fan) {
        const float n = f * (0.35f + 0.95f * q);
        if (std::fabs(n) >= 1.0f) continue;
        const float d = (y - n * w) / 0.5f;
        r.vein = std::max(r.vein, std::exp(-d * d) * (1.0f - 0.6f * q));
    }
    return r;
}

}  // namespace

Canvas PaintFairyWing() {
    // The wing quad maps u to its 34.7 units from shoulder to tip (up and out) and v to its 18.4
    // units from shoulder down and out, the two nearly square: the shoulder is the top-left
    // corner. A long forewing up and out, a rounder hindwing below it, both translucent: a
    // faint membrane (twenty wings stack on one another as the fairies are born, so it stays dim) brightening toward a pale rim, a few broad soft veins. Nothing finer than
    // about half a unit, since the wing is seen a few dozen pixels long and sampled unfiltered.
    constexpr float kLength = 34.7f, kDepth = 18.4f;
    const Lobe fore{2.5f, 3.0f, 32.0f, 6.5f, 3.2f, 6.0f};
    const Lobe hind{3.0f, 4.0f, 21.5f, 15.8f, 4.0f, 3.4f};
    const Rgb rootHue{0.30f, 0.55f, 0.95f}, tipHue{0.55f, 0.42f, 0.95f}, rim{0.70f, 0.80f, 1.0f};
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float s = (static_cast<float>(x) + 0.5f) * kLength / 256.0f, t = (static_cast<float>(y) + 0.5f) * kDepth / 256.0f;
        const LobeSample a = SampleLobe(fore, s, t), b = SampleLobe(hind, s, t);
        const LobeSample& m = a.cover >= b.cover ? a : b;
        const float cover = std::max(a.cover, b.cover);
        if (cover <= 0.0f) return;
        const Rgb membrane = Mix(rootHue, tipHue, m.along) * (0.12f + 0.07f * m.along);
        const float edge = std::pow(m.margin, 4.0f);
        p = (membrane + rim * (0.36f * edge) + rim * (0.16f * std::max(a.vein, b.vein))) * cover;
    });
    FadeBorder(c, kBlackMargin, 4);
    return c;
}

Canvas PaintFairyBody() {
    // The body billboard is 18 by 28 units (u across, v down) centred on the fairy, the wings
    // hinged at (±2, -3): a small glowing figure in flight, long hair, one arm reaching up, a
    // flared dress and the legs trailing, in a faint halo. Drawn many times over itself, so its light keeps
    // a clear blue hue well below white.
    const Rgb skin{0.50f, 0.66f, 0.90f}, dress{0.30f, 0.46f, 0.84f}, halo{0.06f, 0.12f, 0.32f};
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float X = (static_cast<float>(x) + 0.5f) * 18.0f / 256.0f - 9.0f;
        const float Y = (static_cast<float>(y) + 0.5f) * 28.0f / 256.0f - 14.0f;
        constexpr float kSoft = 0.45f;
        const float ax = std::fabs(X);
        float head = Cover(std::hypot(X, (Y + 7.3f) * 0.92f) - 1.9f, kSoft);
        head = std::max(head, Cover(Limb(ax, Y, 0.0f, -5.6f, 0.0f, -4.4f, 0.55f, 0.6f), kSoft));  // neck
        // Torso from the shoulders to the waist, then the dress flaring to a rounded hem.
        const float torsoW = 1.9f - 0.9f * Clamp01((Y + 4.6f) / 4.0f);
        const float torso = Cover(std::max(ax - torsoW, std::max(-4.9f - Y, Y + 0.4f)), kSoft);
        const float k = Clamp01((Y + 0.6f) / 6.6f);
        const float dressW = 1.0f + 2.4f * std::sqrt(k);
        const float hem = 6.0f - 0.5f * (ax / 3.4f) * (ax / 3.4f);
        const float skirt = Cover(std::max(ax - dressW, std::max(-0.6f - Y, Y - hem)), kSoft);
        // In flight, not standing: one arm raised and reaching up and out, the other held out
        // low for balance, one leg trailing straight with the toes pointed, the other bent back
        // at the knee.
        const float armUp = std::min(Limb(X, Y, -1.8f, -4.4f, -3.5f, -6.4f, 0.55f, 0.45f), Limb(X, Y, -3.5f, -6.4f, -4.3f, -9.2f, 0.45f, 0.35f));
        const float armOut = std::min(Limb(X, Y, 1.8f, -4.4f, 3.9f, -2.8f, 0.55f, 0.45f), Limb(X, Y, 3.9f, -2.8f, 5.8f, -3.6f, 0.45f, 0.35f));
        const float arm = Cover(std::min(armUp, armOut), kSoft);
        const float trailing = Limb(X, Y, -0.7f, 5.0f, -0.5f, 11.2f, 0.5f, 0.22f);
        const float bent = std::min(Limb(X, Y, 0.8f, 5.0f, 1.4f, 8.4f, 0.5f, 0.38f), Limb(X, Y, 1.4f, 8.4f, 3.4f, 10.0f, 0.38f, 0.22f));
        const float leg = Cover(std::min(trailing, bent), kSoft);
        // Long hair falling behind the head to the shoulders, blown a little to one side.
        const float hair = Cover(std::min(Limb(X, Y, 0.6f, -8.6f, 2.9f, -2.6f, 1.7f, 0.5f), Limb(X, Y, -0.6f, -8.6f, -1.9f, -3.6f, 1.5f, 0.45f)), kSoft);
        const float skinCover = std::max({head, arm, leg});
        const float dressCover = std::max(torso, skirt);
        // Lit from above right: the head brightest, the dress darkening toward its hem.
        const float light = 0.85f + 0.15f * Clamp01(0.5f + X / 6.0f);
        // The dress is light itself, fading out toward its hem, so the figure ends in a glow
        // rather than on a cut-out edge; the legs below it dimmer still.
        const float legFade = 1.0f - 0.45f * Clamp01((Y - 5.0f) / 5.0f);
        const Rgb figure = Mix(skin * (light * (1.0f - 0.25f * k) * legFade), dress * light * (1.0f - 0.6f * k * k), dressCover > skinCover ? 1.0f : 0.0f);
        const float cover = std::max(skinCover, dressCover);
        // The hair shows where the head and body do not cover it: silver-lilac, a little dimmer.
        const float hairOnly = hair * (1.0f - cover);
        const Rgb hairColour = Rgb{0.46f, 0.5f, 0.86f} * light;
        const float r2 = (X / 6.0f) * (X / 6.0f) + ((Y + 1.5f) / 10.0f) * ((Y + 1.5f) / 10.0f);
        const Rgb glow = halo * (r2 < 1.0f ? (1.0f - r2) * (1.0f - r2) : 0.0f);
        p = Mix(Mix(glow, hairColour, hairOnly), figure, cover);
    });
    FadeBorder(c, kBlackMargin, 4);
    return c;
}

Canvas PaintPinwheel() {
    // A Catherine wheel: the scene spins the paddle, tilted to about two fifths of its height,
    // and throws its sparks from the hub, so it is a firework wheel: five broad spiral arms of
    // burning fuse, dull red by the hub and hotter outward, each ending in a white-yellow jet
    // with a short fan of flame behind it, round a white-hot hub. Black between the arms, so
    // nothing shows there when the wheel is added. Arms broad and soft: the tilt squeezes them
    // to a few pixels high.
    constexpr int kArms = 5;
    constexpr float kTwoPi = 6.2831853f;
    constexpr float kHub = 16.0f, kTip = 118.0f, kHead = 0.84f;
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = static_cast<float>(x) + 0.5f - 128.0f, dy = static_cast<float>(y) + 0.5f - 128.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float r = d / kTip;
        // Where this pixel lies between two arms: 0 on an arm, 0.5 halfway to the next.
        float f = std::atan2(dy, dx) / kTwoPi * static_cast<float>(kArms) + 1.5f * r;
        f -= std::floor(f);
        const float off = f < 0.5f ? f : f - 1.0f;
        const float across = off * d * kTwoPi / static_cast<float>(kArms);  // pixels from the arm
        const float half = 7.0f + 14.0f * r;
        const float arm = std::exp(-(across * across) / (half * half)) * Clamp01((kHead + 0.04f - r) * 12.0f) * Clamp01((d - kHub) / 6.0f);
        // The flame fanning behind each jet, on the arm's trailing side and past its end.
        const float fanAcross = across + 10.0f * Clamp01(r - kHead + 0.1f) * 10.0f;
        const float fan = std::exp(-(fanAcross * fanAcross) / (2.2f * half * half)) * std::exp(-std::pow((r - kHead) / 0.09f, 2.0f));
        const float jet = std::exp(-(across * across) / (0.5f * half * half)) * std::exp(-std::pow((r - kHead) / 0.05f, 2.0f));
        const float flicker = 0.85f + 0.3f * Fbm(f * 6.0f, r * 5.0f, 77u, 3);
        // A faint burning disc between the arms, so the spinning wheel reads as one round thing
        // even where the tilt squeezes its arms together.
        const float disc = 0.22f * Clamp01((kHead + 0.06f - r) * 10.0f) * Clamp01((d - kHub) / 8.0f);
        const float heat = std::max(arm * (0.5f + 0.4f * SmoothStep(0.1f, kHead, r)) * flicker, disc) + 0.55f * fan + 0.8f * jet;
        p = FireRamp(std::min(heat, 1.0f));
        // The hub: a white-hot core inside a gold ring.
        const float ring = Clamp01(1.0f - std::fabs(d - kHub) / 3.0f);
        const float core = std::pow(Clamp01(1.0f - d / kHub), 0.7f);
        p = p + Rgb{1.0f, 0.66f, 0.22f} * (ring * 0.7f) + Rgb{1.0f, 0.94f, 0.78f} * core;
    });
    FadeBorder(c, 4, 6);
    return c;
}

Canvas PaintEmblem() {
    // Added over the tunnel's middle, where its depth crowds together: the light at the end of
    // the tunnel, a white-hot core in a wide cold glow, with a small eight-pointed star and a
    // thin ring round it that pulse with it, so the screen reads as a deep bright vanishing point
    // and not as a badge.
    const Mask shape = DrawMask(256, 256, [](cairo_t* cr) {
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 128, 128, 50, 0, 6.2831853);
        cairo_stroke(cr);
        // An eight-pointed star: two overlapping squares of long and short rays.
        std::vector<Point> star;
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 0.39269908f - 1.5707963f;
            const float r = (i % 2 == 0) ? ((i % 4 == 0) ? 42.0f : 28.0f) : 9.0f;
            star.push_back({128.0f + r * std::cos(a), 128.0f + r * std::sin(a)});
        }
        Polygon(cr, star);
        cairo_fill(cr);
    });
    Mask glow = shape;
    Blur(glow, 5);
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = static_cast<float>(x) + 0.5f - 128.0f, dy = static_cast<float>(y) + 0.5f - 128.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float core = std::exp(-std::pow(r / 16.0f, 2.0f));
        const float halo = std::exp(-std::pow(r / 60.0f, 2.0f));
        p = Rgb{1.0f, 1.0f, 1.0f} * core + Rgb{0.2f, 0.36f, 0.62f} * (0.7f * halo) + Rgb{0.85f, 0.9f, 1.0f} * (shape.at(x, y) * 0.8f) +
            Rgb{0.3f, 0.45f, 0.8f} * (glow.at(x, y) * 0.6f);
    });
    FadeBorder(c, 3, 6);
    return c;
}

namespace {

// A glow with no core: colour × (1 − d²)^power, d = 1 at `reach` of the half size. Drawn in
// long overlapping chains, copies a fraction of their width apart sum to one smooth band (a
// bright core would show each copy as a bead), and the sum stays in its hue until the
// strongest channel clips, because the weaker channels are far below it.
Canvas SoftGlow(Rgb colour, float power, float reach) {
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = (static_cast<float>(x) + 0.5f - 128.0f) / (128.0f * reach);
        const float dy = (static_cast<float>(y) + 0.5f - 128.0f) / (128.0f * reach);
        const float d2 = dx * dx + dy * dy;
        if (d2 < 1.0f) p = colour * std::pow(1.0f - d2, power);
    });
    FadeBorder(c, kBlackMargin, 4);
    return c;
}

}  // namespace

Canvas PaintSerpentGlow() {
    // Scene five adds 95 of these, 30 to 70 pixels wide, along five arms of a twisting chain
    // whose neighbouring points lie about a seventh of a sprite apart, and maps the swimmers'
    // bodies with it by their normals. A narrow core over a faint wide halo: along one arm a
    // few cores overlap into a thin violet ribbon, where the arms converge (the head, and the
    // body trailing behind it when it darts) a dozen pile into one bright blue-violet mass, so
    // the head and body outshine the trailing wisps. Blue ahead, red and green close together
    // behind it, so where blue clips the pile whitens through lavender, never through pink.
    Canvas c = SoftGlow({0.08f, 0.06f, 0.2f}, 2.2f, 0.95f);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = (static_cast<float>(x) + 0.5f - 128.0f) / 60.0f, dy = (static_cast<float>(y) + 0.5f - 128.0f) / 60.0f;
        const float d2 = dx * dx + dy * dy;
        if (d2 < 1.0f) p = p + Rgb{0.07f, 0.05f, 0.18f} * ((1.0f - d2) * (1.0f - d2));
    });
    return c;
}

Canvas PaintRingGlow(Rgb colour) {
    // Scene seven's rings: sixteen of these round each circle, 0.6 to 1.3 of their own width
    // apart as the rings turn and recede. A broad faint halo, so neighbours merge into one
    // luminous band, carrying a small lamp in the halo's hue, so even where the band thins the
    // points still trace a clean circle instead of a loose swarm. Red close behind green, so
    // where a pile or the aurora behind it clips blue the light whitens, never turning cyan.
    Canvas c = SoftGlow(colour * 0.5f, 1.4f, 0.95f);
    const Rgb lamp = Mix(colour, Rgb{0.9f, 0.95f, 1.0f} * std::max({colour.r, colour.g, colour.b}), 0.2f) * 0.45f;
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = (static_cast<float>(x) + 0.5f - 128.0f) / 30.0f, dy = (static_cast<float>(y) + 0.5f - 128.0f) / 30.0f;
        const float d2 = dx * dx + dy * dy;
        if (d2 < 1.0f) p = p + lamp * ((1.0f - d2) * (1.0f - d2));
    });
    return c;
}
