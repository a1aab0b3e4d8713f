#include "tools/assetgen/paint_kit.h"

#include <algorithm>
#include <cmath>

#include "core/fixed.h"
#include "tools/assetgen/noise.h"

void SkyGradient(Canvas& c, const std::vector<std::pair<float, Rgb>>& stops) {
    for (int y = 0; y < c.h; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.h);
        Rgb col = stops.front().second;
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const float k = SmoothStep(stops[i - 1].first, stops[i].first, t);
                col = Mix(stops[i - 1].second, stops[i].second, k);
                break;
            }
            col = stops[i].second;
        }
        for (int x = 0; x < c.w; ++x) c.at(x, y) = col;
    }
}

void AddStars(Canvas& c, unsigned seed, int count, float yMax, float brightness) {
    for (int i = 0; i < count; ++i) {
        // The second hash coordinate picks an independent value for the same star: 1 column, 2
        // row, 3 brightness, 4 tint. Raising count therefore adds stars without moving the earlier
        // ones.
        const float x = HashUnit(i, 1, seed) * static_cast<float>(c.w);
        const float y = HashUnit(i, 2, seed) * yMax;
        const float fade = 1.0f - SmoothStep(yMax * 0.6f, yMax, y);
        // The sixth power makes bright stars rare: a hash of 0.5 gives 0.016 and 0.9 gives 0.53.
        // At full brightness and fade, roughly one star in nine passes the 0.5 needed for a halo
        // below.
        float b = std::pow(HashUnit(i, 3, seed), 6.0f) * brightness * fade;
        const float tint = HashUnit(i, 4, seed);
        const Rgb col = tint < 0.3f ? Rgb{1.0f, 0.85f, 0.7f} : (tint < 0.7f ? Rgb{0.85f, 0.9f, 1.0f} : Rgb{1, 1, 1});
        const float r = 0.8f + b * 1.4f;
        AddGlow(c, x, y, r, r, col * (b + 0.08f * fade), 2.0f);
        if (b > 0.5f) AddGlow(c, x, y, r * 5.0f, r * 5.0f, col * (b * 0.08f), 3.0f);
    }
}

void AddMoon(Canvas& c, float cx, float cy, float r, Rgb colour, float halo, unsigned seed, float phase) {
    // The halo takes the moon's own tint, weaker the thinner the lit part.
    const float lit = 0.5f + 0.5f * std::cos(phase * 3.1415927f);
    const Rgb tint = Mix(Rgb{0.25f, 0.3f, 0.45f}, colour * 0.4f, 0.5f) * (halo * (0.3f + 0.7f * lit));
    AddGlow(c, cx, cy, r * 9.0f, r * 9.0f, tint, 3.0f);
    AddGlow(c, cx, cy, r * 3.0f, r * 3.0f, tint * 1.3f, 2.5f);
    // The sun's direction: from the viewer's side at phase 0 (full), from the right for
    // positive phases, from behind at 1 (new).
    const float sx = std::sin(phase * 3.1415927f), sz = std::cos(phase * 3.1415927f);
    ForEachNearDisc(c, cx, cy, r, [&](int x, int y, float dx, float dy, float d) {
        const float cover = Clamp01((1.0f - d) * r + 0.5f);
        if (cover <= 0.0f) return;
        const float maria = Fbm(dx * 1.5f + 3.0f, dy * 1.5f, seed, 4);
        const float craters = 1.0f - 0.12f * SmoothStep(0.05f, 0.0f, CellNoise(dx * 4.0f + 9.0f, dy * 4.0f, seed + 1u).f1 - 0.18f);
        const float nz = std::sqrt(Clamp01(1.0f - d * d));
        const float limb = 0.82f + 0.18f * nz;
        const float day = SmoothStep(-0.08f, 0.12f, dx * sx + nz * sz);
        const Rgb surface = colour * (limb * craters * (0.95f - 0.16f * SmoothStep(-0.1f, 0.4f, maria)) * (0.06f + 0.94f * day));
        c.at(x, y) = Mix(c.at(x, y), surface, cover);
    });
}

void AddShadedMoon(Canvas& c, float cx, float cy, float r, Rgb colour, unsigned seed, float phase) {
    // A moon seen close enough to read as a ball: lit from the side given by phase (as in
    // AddMoon), a soft terminator, the limb darkening toward the edge, broad smooth maria and
    // no fine marks, an edge softened over a pixel and a bright corona close around it. The
    // night side shows the halo lying in front of it.
    const Rgb tint = Mix(Rgb{0.25f, 0.3f, 0.45f}, colour * 0.4f, 0.5f);
    AddGlow(c, cx, cy, r * 9.0f, r * 9.0f, tint, 3.0f);
    AddGlow(c, cx, cy, r * 3.0f, r * 3.0f, tint * 1.3f, 2.5f);
    AddGlow(c, cx, cy, r * 1.5f, r * 1.5f, colour * 0.22f, 2.0f);
    const float sx = std::sin(phase * 3.1415927f), sz = std::cos(phase * 3.1415927f), sy = -0.25f;
    const float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    ForEachNearDisc(c, cx, cy, r, [&](int x, int y, float dx, float dy, float d) {
        const float cover = Clamp01((1.0f - d) * r * 0.7f + 0.5f);
        if (cover <= 0.0f) return;
        const float nz = std::sqrt(Clamp01(1.0f - d * d));
        const float maria = SmoothStep(0.05f, 0.45f, Fbm(dx * 1.1f + 3.0f, dy * 1.1f, seed, 3));
        const float limb = 0.55f + 0.45f * std::sqrt(nz);
        const float sun = (dx * sx + dy * sy + nz * sz) / sl;
        const float day = SmoothStep(-0.12f, 0.3f, sun);
        const Rgb ground = Mix(colour * 0.94f, colour * Rgb{0.5f, 0.54f, 0.66f}, maria);
        const Rgb surface = ground * (limb * (0.07f + 0.93f * day));
        // The night side mostly lets the sky's glow, in front of it, through.
        c.at(x, y) = Mix(c.at(x, y), surface, cover * (0.45f + 0.55f * day));
    });
}

void AddPlanet(Canvas& c, float cx, float cy, float r, Rgb dark, Rgb light, float lx, float ly, unsigned seed, float bands, float soft) {
    const float ll = std::sqrt(lx * lx + ly * ly + 0.3f);
    const int x0 = std::max(0, TruncToInt32(cx - r * 1.2f)), x1 = std::min(c.w - 1, TruncToInt32(cx + r * 1.2f));
    const int y0 = std::max(0, TruncToInt32(cy - r * 1.2f)), y1 = std::min(c.h - 1, TruncToInt32(cy + r * 1.2f));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy, d = std::sqrt(d2);
            // Thin atmosphere just outside the limb, on the lit side.
            const float facing = (dx * lx + dy * ly) / (ll * (d + 1e-4f));
            if (d >= 1.0f) {
                // With a soft limb the haze rises from it gradually instead of starting as a line.
                const float rise = soft > 1.0f ? SmoothStep(0.0f, 0.5f * soft, (d - 1.0f) * r) : 1.0f;
                const float a = std::pow(Clamp01(1.0f - (d - 1.0f) * 12.0f), 2.0f) * Clamp01(facing + 0.3f) * rise;
                c.at(x, y) = c.at(x, y) + light * (a * 0.35f);
                continue;
            }
            const float nz = std::sqrt(1.0f - d2);
            const float lit = Clamp01((dx * lx + dy * ly + nz * 0.35f) / ll);
            const float band = Fbm(dx * 0.8f, dy * bands + Fbm(dx * 2.0f, dy * 2.0f, seed + 1u, 3) * 0.6f, seed, 5);
            Rgb surface = Mix(dark, light, Clamp01(0.5f + 0.7f * band));
            surface = surface * (0.03f + 0.97f * std::pow(lit, 1.6f));
            const float edge = Clamp01(((1.0f - d) * r + 0.5f) / soft);
            c.at(x, y) = Mix(c.at(x, y), surface, edge);
        }
}

void AddClouds(Canvas& c, float y0, float y1, unsigned seed, float scale, float coverage, Rgb lit, Rgb shadow, float lightX,
               float lightY, float opacity) {
    const int ya = std::max(0, TruncToInt32(y0)), yb = std::min(c.h, TruncToInt32(y1));
    auto density = [&](float x, float y) {
        const float u = x / scale, v = y / (scale * 0.6f);
        const float warp = Fbm(u * 0.6f, v * 0.6f, seed + 3u, 3) * 0.8f;
        return Fbm(u + warp, v - warp * 0.5f, seed, 5, 0.5f) + coverage;
    };
    for (int y = ya; y < yb; ++y) {
        const float fy = static_cast<float>(y);
        const float band = SmoothStep(y0, y0 + (y1 - y0) * 0.3f, fy) * (1.0f - SmoothStep(y0 + (y1 - y0) * 0.7f, y1, fy));
        for (int x = 0; x < c.w; ++x) {
            const float fx = static_cast<float>(x);
            const float n = density(fx, fy);
            const float d = SmoothStep(0.0f, 0.45f, n) * band;
            if (d <= 0.0f) continue;
            // Self-shadowing: denser cloud between here and the light means a darker puff.
            const float dl = std::hypot(lightX - fx, lightY - fy) + 1e-3f;
            const float sx = (lightX - fx) / dl * scale * 0.08f, sy = (lightY - fy) / dl * scale * 0.08f;
            const float towards = density(fx + sx, fy + sy);
            const float litness = Clamp01(0.55f + (n - towards) * 2.5f);
            const float near = std::exp(-dl / (scale * 2.2f));
            Rgb col = Mix(shadow, lit, Clamp01(litness * (0.25f + 0.95f * near)));
            // Thin edges let the moon through: a silver lining close to the light.
            col = col + lit * ((1.0f - SmoothStep(0.0f, 0.25f, n)) * near * 0.6f);
            c.at(x, y) = Mix(c.at(x, y), col, d * opacity);
        }
    }
}

// Splits a pixel's offset from a into a distance across the line, in units of width, and one along
// it, in pixels. a and b must differ, because both divide by the length between them.
void AddMilkyWay(Canvas& c, Point a, Point b, float width, unsigned seed, float brightness) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const float nx = -dy / len, ny = dx / len;
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float across = ((fx - a.x) * nx + (fy - a.y) * ny) / width;
        // Two widths out the glow is down to exp(-8), about 0.0003, so the cut leaves no visible
        // edge.
        if (across * across > 4.0f) return;
        const float along = ((fx - a.x) * dx + (fy - a.y) * dy) / len;
        const float glow = std::exp(-across * across * 2.0f) * Clamp01(0.55f + 0.6f * Fbm(along * 0.01f, across * 1.5f, seed, 5));
        const float dust = SmoothStep(0.05f, 0.4f, Fbm(along * 0.012f, across * 2.5f, seed + 1u, 5));
        // The 80th power leaves scattered single pixels: a hash of 0.99 gives 1.34, while 0.9
        // gives less than 0.001.
        const float speck = std::pow(HashUnit(x, y, seed + 2u), 80.0f) * 3.0f;
        p = p + Mix(Hex(0x2a2a48), Hex(0x4a4058), Clamp01(0.5f + across * 0.4f)) * (glow * (1.0f - dust * 0.7f) * brightness) +
            Rgb{0.9f, 0.9f, 1.0f} * (speck * glow * brightness);
    });
}

Mask RangeMask(int w, int h, unsigned seed, float base, float amp, float wavelength, float roughness,
               const std::function<float(float)>& lower) {
    return RidgeMask(w, h, [&](float x) {
        // Few octaves for the peaks themselves (more make every ridge a row of hooks), then a
        // little fBm for broken rock along the crest.
        const float peaks = RidgedFbm(x / wavelength, 0.37f, seed, 3, 0.45f);
        const float breaks = Fbm(x / (wavelength * 0.12f), 0.61f, seed + 5u, 3);
        const float height = amp * (peaks + 0.06f * roughness * breaks);
        // Rows grow downwards, so height is subtracted: with base 205, a height of 40 puts the
        // crest at row 165, and lower(x) = 0.5 puts it at 185. An empty lower tests false and
        // leaves the full height.
        return base - (lower ? height * lower(x) : height);
    });
}

void PaintRange(Canvas& c, const Mask& m, const RangeLook& look, unsigned seed) {
    const int w = m.w;
    // Crest row of every column, with sub-pixel height from the coverage.
    std::vector<float> crest(static_cast<size_t>(w), static_cast<float>(m.h));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < m.h; ++y)
            if (m.at(x, y) > 0.0f) {
                crest[static_cast<size_t>(x)] = static_cast<float>(y) + 1.0f - m.at(x, y);
                break;
            }
    // Which way the crest falls at every column (+: down to the right, the face looks right);
    // prefix sums let a face take the mean fall over a width that grows with depth, so each
    // peak splits into one lit and one shadowed plane along a ridge running down from it.
    std::vector<double> fall(static_cast<size_t>(w) + 1, 0.0);
    for (int x = 0; x < w; ++x) {
        const float d = crest[static_cast<size_t>(std::min(w - 1, x + 2))] - crest[static_cast<size_t>(std::max(0, x - 2))];
        fall[static_cast<size_t>(x) + 1] = fall[static_cast<size_t>(x)] + std::clamp(d * 0.25f, -1.5f, 1.5f);
    }
    auto meanFall = [&](float x, float half) {
        const int a = std::clamp(TruncToInt32(x - half), 0, w - 1), b = std::clamp(TruncToInt32(x + half), a + 1, w);
        return static_cast<float>((fall[static_cast<size_t>(b)] - fall[static_cast<size_t>(a)]) / (b - a));
    };
    float highest = static_cast<float>(m.h);
    for (float y : crest) highest = std::min(highest, y);
    Composite(c, m, [&](int x, int y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float top = crest[static_cast<size_t>(x)];
        const float d = std::max(0.0f, fy - top);
        // Fall lines wander as they run down; gullies are streaks along them.
        const float wander = Fbm(fx * 0.015f, fy * 0.02f, seed + 1u, 3) * (3.0f + d * 0.2f);
        const float f = meanFall(fx + wander, 2.0f + d * 0.5f) * look.lightSide;
        const float gully = RidgedFbm(fx * 0.05f + wander * 0.04f, fy * 0.012f, seed + 2u, 3, 0.5f);
        const float face = Clamp01(SmoothStep(-0.07f, 0.07f, f) + (gully - 0.45f) * 0.3f * look.gullies);
        Rgb col = Mix(look.shadow, look.lit, face);
        col = col * (0.94f + 0.1f * Fbm(fx * 0.08f, fy * 0.08f, seed + 3u, 3));
        // Snow on the peaks that rise above the snow line, reaching further down the higher
        // the peak, its lower edge ragged along the fall lines.
        if (look.snowLine >= 0.0f && top < look.snowLine) {
            // Snow clings to the lit faces and runs further down the gullies.
            const float reach = (look.snowLine - top) * (0.35f + 0.35f * face) + 14.0f * (gully - 0.4f) * look.gullies +
                                8.0f * Fbm(fx * 0.08f, fy * 0.04f, seed + 4u, 3);
            const float cover = 1.0f - SmoothStep(reach - 3.0f, reach + 2.0f, d);
            col = Mix(col, look.snow * (0.4f + 0.65f * face), cover * 0.9f);
        }
        // A thin bright edge along the lit side of the crest only.
        col = col + look.lit * (Clamp01(1.6f - d) * face * 0.5f);
        // The feet sink into the air between the ranges.
        const float air = look.distance + (1.0f - look.distance) * 0.45f * SmoothStep(0.0f, look.depth, fy - highest);
        return Mix(col, look.haze, Clamp01(air));
    });
}

void AddMist(Canvas& c, float y, float halfHeight, Rgb colour, float strength, unsigned seed) {
    ForEachPixel(c, [&](int x, int yy, Rgb& p) {
        const float d = (static_cast<float>(yy) - y) / halfHeight;
        if (d * d >= 1.0f) return;
        const float n = Fbm(static_cast<float>(x) * 0.006f, static_cast<float>(yy) * 0.03f, seed, 4);
        // The squared falloff reaches zero with zero slope at the band's edge, so the early return
        // above leaves no line. Halfway out it is still 0.56.
        const float k = (1.0f - d * d) * (1.0f - d * d) * strength * Clamp01(0.6f + n);
        p = Mix(p, colour, k);
    });
}

// Builds one closed outline per tree, down the right side, across the trunk and up the left, and
// fills them all in one go at the end. Spacing must be above 0, or x never advances and the loop
// does not end.
void PineRow(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed) {
    int i = 0;
    for (float x = -spacing; x < static_cast<float>(w) + spacing; ++i) {
        const float hgt = height * (0.55f + 0.7f * HashUnit(i, 0, seed));
        const float wid = hgt * (0.28f + 0.1f * HashUnit(i, 1, seed));
        // Sinks the foot two rows below the ground line, so no gap shows under a tree on uneven
        // ground.
        const float gy = ground(x) + 2.0f;
        // Tiers of drooping branches narrowing to the top.
        std::vector<Point> pts;
        constexpr int kTiers = 7;
        pts.push_back({x, gy - hgt});
        for (int t = 1; t <= kTiers; ++t) {
            const float ty = gy - hgt + hgt * static_cast<float>(t) / kTiers;
            const float tw = wid * 0.5f * static_cast<float>(t) / kTiers * (0.8f + 0.4f * HashUnit(i, t + 2, seed));
            pts.push_back({x + tw, ty});
            // Pulls the outline back in to 45 percent of the tier's width and slightly up, which
            // makes the notch between two tiers. The lowest tier has none, as the trunk follows.
            if (t < kTiers) pts.push_back({x + tw * 0.45f, ty - hgt * 0.03f});
        }
        pts.push_back({x + 2.0f, gy + 4.0f});
        pts.push_back({x - 2.0f, gy + 4.0f});
        for (int t = kTiers; t >= 1; --t) {
            const float ty = gy - hgt + hgt * static_cast<float>(t) / kTiers;
            // The offsets keep hash channels apart: the right side uses 3 to 9, the left 21 to 27
            // and the step 40. Reusing one would tie two features of a tree together.
            const float tw = wid * 0.5f * static_cast<float>(t) / kTiers * (0.8f + 0.4f * HashUnit(i, t + 20, seed));
            if (t < kTiers) pts.push_back({x - tw * 0.45f, ty - hgt * 0.03f});
            pts.push_back({x - tw, ty});
        }
        Polygon(cr, pts);
        // The step runs from 0.4 to 1.6 times spacing, which averages out to spacing.
        x += spacing * (0.4f + 1.2f * HashUnit(i, 40, seed));
    }
    cairo_fill(cr);
}

void PineStand(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed,
               bool softBoughs) {
    int i = 0;
    for (float x = -spacing; x < static_cast<float>(w) + spacing; ++i) {
        // Clumps and clearings: a slow noise thins the wood out and lets it crowd together.
        const float density = Clamp01(0.5f + 1.2f * Fbm(x * 0.012f, 0.3f, seed + 1u, 2));
        x += spacing * (0.25f + 1.5f * HashUnit(i, 40, seed)) * (1.6f - density);
        if (density < 0.1f) continue;
        const float grown = 0.35f + 0.75f * std::pow(HashUnit(i, 0, seed), 0.7f) * (0.5f + 0.5f * density);
        const float hgt = height * grown;
        const float wid = hgt * (0.24f + 0.16f * HashUnit(i, 1, seed));
        const float lean = (HashUnit(i, 2, seed) - 0.5f) * hgt * 0.06f;
        const float gy = ground(x) + 2.0f;
        const int tiers = 6 + TruncToInt32(HashUnit(i, 3, seed) * 5.0f);
        if (softBoughs) {
            // A thin leader at the top, then each tier a flattened, rough-edged mass hanging a
            // little to the side its boughs reach, each overlapping the one above.
            const float trunk = 1.0f + hgt * 0.025f;
            Polygon(cr, {{x + trunk, gy + 4.0f}, {x - trunk, gy + 4.0f}, {x - trunk, gy - hgt * 0.5f}, {x + trunk, gy - hgt * 0.5f}});
            cairo_fill(cr);
            const float tierH = hgt / static_cast<float>(tiers);
            TaperedCurve(cr, {x + lean, gy - hgt * 0.8f}, {x + lean, gy - hgt * 0.9f}, {x + lean, gy - hgt}, {x + lean, gy - hgt - hgt * 0.05f},
                         wid * 0.14f, 0.6f);
            cairo_fill(cr);
            for (int t = 1; t <= tiers; ++t) {
                const float k = static_cast<float>(t) / static_cast<float>(tiers);
                const float ty = gy - hgt + hgt * std::pow(k, 0.9f);
                const float cx = x + lean * (1.0f - k);
                const float tr = wid * 0.65f * (0.05f + 0.95f * k) * (0.6f + 0.6f * HashUnit(i, t + 2, seed));
                const float tl = wid * 0.65f * (0.05f + 0.95f * k) * (0.6f + 0.6f * HashUnit(i, t + 20, seed));
                // Boughs droop: each mass sags at its ends, hanging lower than its middle.
                NoisyBlob(cr, cx + (tr - tl) * 0.5f, ty - tierH * 0.1f, (tr + tl) * 0.5f, tierH * 0.5f, 0.3f,
                          seed + 1000u + static_cast<unsigned>(i * 16 + t), 0.0f);
                cairo_fill(cr);
                NoisyBlob(cr, cx, ty - tierH * 0.5f, (tr + tl) * 0.3f, tierH * 0.6f, 0.2f, seed + 2000u + static_cast<unsigned>(i * 16 + t), 0.0f);
                cairo_fill(cr);
            }
            continue;
        }
        std::vector<Point> right, left;
        for (int t = 1; t <= tiers; ++t) {
            const float k = static_cast<float>(t) / static_cast<float>(tiers);
            const float ty = gy - hgt + hgt * std::pow(k, 0.9f);
            const float cx = x + lean * (1.0f - k);
            // Ragged tiers: each side's bough length on its own, drooping at the tip.
            const float tr = wid * 0.5f * k * (0.6f + 0.7f * HashUnit(i, t + 2, seed));
            const float tl = wid * 0.5f * k * (0.6f + 0.7f * HashUnit(i, t + 20, seed));
            const float droop = hgt * 0.035f;
            right.push_back({cx + tr * 0.35f, ty - hgt * 0.045f});
            right.push_back({cx + tr, ty + droop});
            left.push_back({cx - tl * 0.35f, ty - hgt * 0.045f});
            left.push_back({cx - tl, ty + droop});
        }
        std::vector<Point> pts{{x + lean, gy - hgt - hgt * 0.04f}};
        pts.insert(pts.end(), right.begin(), right.end());
        const float trunk = 1.0f + hgt * 0.025f;
        pts.push_back({x + trunk, gy + 4.0f});
        pts.push_back({x - trunk, gy + 4.0f});
        pts.insert(pts.end(), left.rbegin(), left.rend());
        Polygon(cr, pts);
    }
    cairo_fill(cr);
}

void FinishPainting(Canvas& c, unsigned seed, float grain, float vignette) {
    BrushGrain(c, seed, grain);
    if (vignette > 0.0f) Vignette(c, vignette);
    // Night, but readable: no painting's middle value below about 56 of 255.
    Expose(c, 0.22f);
}

// Cells are 0.8 as tall as wide. The gap between the two nearest distances darkens the seams, the
// cell hash gives each scale its own tone, and f1 dims it away from its feature point.
float Scales(float x, float y, unsigned seed, float size) {
    const CellDistances d = CellNoise(x / size, y / (size * 0.8f), seed);
    const float seam = SmoothStep(0.0f, 0.22f, d.f2 - d.f1);
    const float tone = static_cast<float>(d.cell >> 24) / 255.0f;
    return 0.55f + 0.45f * seam + 0.15f * tone - 0.12f * d.f1;
}

float RockTexture(float x, float y, unsigned seed, float size) {
    const CellDistances d = CellNoise(x / (size * 1.6f), y / size, seed);
    const float crack = SmoothStep(0.0f, 0.12f, d.f2 - d.f1);
    // Stretches the noise to 4 sizes wide and 0.35 high, 36 by about 3 pixels at size 9, so it
    // reads as flat layers.
    const float strata = Fbm(x / (size * 4.0f), y / (size * 0.35f), seed + 1u, 3);
    const float grain = Fbm(x / (size * 0.3f), y / (size * 0.3f), seed + 2u, 3);
    return 0.78f + 0.12f * crack + 0.18f * strata + 0.14f * grain + 0.08f * static_cast<float>(d.cell >> 24) / 255.0f;
}

float FurTexture(float x, float y, unsigned seed, float angle) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Rotates the pixel so that u runs along the hair and v across it; noise six times slower
    // along u than v draws the strokes.
    const float u = x * ca + y * sa, v = -x * sa + y * ca;
    return 0.9f + 0.3f * Fbm(u * 0.15f, v * 0.9f, seed, 3) + 0.12f * Fbm(x * 0.05f, y * 0.05f, seed + 1u, 2);
}

Rgb FireRamp(float t) {
    // AddCampfire can pass heat above 1, which must stay at the last colour. Each segment starts
    // from the colour the one before ended on, so there are no jumps: t = 0.5 is halfway from
    // 0x7a1405 to 0xe8620f.
    t = Clamp01(t);
    if (t < 0.35f) return Mix(Rgb{0, 0, 0}, Hex(0x7a1405), t / 0.35f);
    if (t < 0.65f) return Mix(Hex(0x7a1405), Hex(0xe8620f), (t - 0.35f) / 0.3f);
    if (t < 0.88f) return Mix(Hex(0xe8620f), Hex(0xffc04a), (t - 0.65f) / 0.23f);
    return Mix(Hex(0xffc04a), Hex(0xfff4d8), (t - 0.88f) / 0.12f);
}

void AddCampfire(Canvas& c, float x, float y, float width, float height, unsigned seed) {
    AddGlow(c, x, y - height * 0.3f, width * 4.0f, height * 2.2f, Rgb{0.35f, 0.14f, 0.04f}, 2.0f);
    const Mask logs = DrawMask(c.w, c.h, [&](cairo_t* cr) {
        const float w = width * 0.65f, t = width * 0.13f;
        TaperedCurve(cr, {x - w, y + t * 0.6f}, {x - w * 0.3f, y}, {x + w * 0.3f, y - t * 0.4f}, {x + w, y - t}, t, t * 0.8f);
        TaperedCurve(cr, {x + w, y + t * 0.6f}, {x + w * 0.3f, y}, {x - w * 0.3f, y - t * 0.4f}, {x - w * 0.9f, y - t * 1.2f}, t, t * 0.8f);
        cairo_fill(cr);
    });
    Composite(c, logs, [&](int px, int py) { return Hex(0x1a0c06) * RockTexture(static_cast<float>(px), static_cast<float>(py), seed, 3.0f); });
    AddRimLight(c, logs, 0, -2, Rgb{1.0f, 0.45f, 0.1f}, 0);
    const int x0 = std::max(0, TruncToInt32(x - width)), x1 = std::min(c.w - 1, TruncToInt32(x + width));
    const int y0 = std::max(0, TruncToInt32(y - height * 1.3f)), y1 = std::min(c.h - 1, TruncToInt32(y + 2));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const float u = (static_cast<float>(px) - x) / (width * 0.5f);     // -2 ... 2
            const float v = (y - static_cast<float>(py)) / height;            // 0 at the base, 1 at the top
            if (v < -0.05f) continue;
            // Turbulence rising and leaning: the flame's outline and inner tongues.
            const float turb = Fbm(static_cast<float>(px) * 6.0f / width, static_cast<float>(py) * 3.0f / height, seed + 1u, 4);
            const float uu = u + turb * 0.5f * v;
            const float envelope = (1.0f - SmoothStep(0.0f, 1.0f, v + turb * 0.3f)) * (1.0f - SmoothStep(0.3f, 1.0f, std::fabs(uu) / (1.1f - v * 0.6f)));
            const float tongues = 0.75f + 0.45f * Fbm(uu * 2.5f, v * 2.0f - 0.3f, seed + 2u, 3);
            const float heat = envelope * tongues * (1.15f - 0.5f * v);
            if (heat <= 0.0f) continue;
            c.at(px, py) = c.at(px, py) + FireRamp(heat) * SmoothStep(0.0f, 0.25f, heat) * 1.2f;
        }
    AddGlow(c, x, y - height * 0.15f, width * 0.8f, height * 0.35f, Rgb{0.55f, 0.35f, 0.12f}, 2.0f);
    for (int i = 0; i < 24; ++i) {
        const float sx = x + (HashUnit(i, 0, seed) - 0.5f) * width * 1.6f;
        const float sy = y - height * (0.8f + 2.2f * HashUnit(i, 1, seed));
        const float b = std::pow(HashUnit(i, 2, seed), 2.0f);
        AddGlow(c, sx, sy, 2.0f, 2.0f, Rgb{1.0f, 0.6f, 0.2f} * b, 2.0f);
    }
}
