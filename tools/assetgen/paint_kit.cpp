#include "tools/assetgen/paint_kit.h"

#include <algorithm>
#include <cmath>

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
        const float x = HashUnit(i, 1, seed) * static_cast<float>(c.w);
        const float y = HashUnit(i, 2, seed) * yMax;
        const float fade = 1.0f - SmoothStep(yMax * 0.6f, yMax, y);
        float b = std::pow(HashUnit(i, 3, seed), 6.0f) * brightness * fade;
        const float tint = HashUnit(i, 4, seed);
        const Rgb col = tint < 0.3f ? Rgb{1.0f, 0.85f, 0.7f} : (tint < 0.7f ? Rgb{0.85f, 0.9f, 1.0f} : Rgb{1, 1, 1});
        const float r = 0.8f + b * 1.4f;
        AddGlow(c, x, y, r, r, col * (b + 0.08f * fade), 2.0f);
        if (b > 0.5f) AddGlow(c, x, y, r * 5.0f, r * 5.0f, col * (b * 0.08f), 3.0f);
    }
}

void AddMoon(Canvas& c, float cx, float cy, float r, Rgb colour, float halo) {
    AddGlow(c, cx, cy, r * 9.0f, r * 9.0f, Rgb{0.25f, 0.3f, 0.45f} * halo, 3.0f);
    AddGlow(c, cx, cy, r * 3.0f, r * 3.0f, Rgb{0.35f, 0.38f, 0.5f} * halo, 2.5f);
    const int x0 = std::max(0, static_cast<int>(cx - r - 2)), x1 = std::min(c.w - 1, static_cast<int>(cx + r + 2));
    const int y0 = std::max(0, static_cast<int>(cy - r - 2)), y1 = std::min(c.h - 1, static_cast<int>(cy + r + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = Clamp01((1.0f - d) * r + 0.5f);
            if (cover <= 0.0f) continue;
            const float maria = Fbm(dx * 2.2f + 3.0f, dy * 2.2f, 911u, 4);
            const float limb = 0.75f + 0.25f * std::sqrt(Clamp01(1.0f - d * d));
            const Rgb surface = colour * (limb * (0.88f - 0.18f * SmoothStep(-0.1f, 0.4f, maria)));
            c.at(x, y) = Mix(c.at(x, y), surface, cover);
        }
}

void AddPlanet(Canvas& c, float cx, float cy, float r, Rgb dark, Rgb light, float lx, float ly, unsigned seed, float bands) {
    const float ll = std::sqrt(lx * lx + ly * ly + 0.3f);
    const int x0 = std::max(0, static_cast<int>(cx - r * 1.2f)), x1 = std::min(c.w - 1, static_cast<int>(cx + r * 1.2f));
    const int y0 = std::max(0, static_cast<int>(cy - r * 1.2f)), y1 = std::min(c.h - 1, static_cast<int>(cy + r * 1.2f));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            const float d2 = dx * dx + dy * dy, d = std::sqrt(d2);
            // Thin atmosphere just outside the limb, on the lit side.
            const float facing = (dx * lx + dy * ly) / (ll * (d + 1e-4f));
            if (d >= 1.0f) {
                const float a = std::pow(Clamp01(1.0f - (d - 1.0f) * 12.0f), 2.0f) * Clamp01(facing + 0.3f);
                c.at(x, y) = c.at(x, y) + light * (a * 0.35f);
                continue;
            }
            const float nz = std::sqrt(1.0f - d2);
            const float lit = Clamp01((dx * lx + dy * ly + nz * 0.55f) / ll);
            const float band = Fbm(dx * 0.8f, dy * bands + Fbm(dx * 2.0f, dy * 2.0f, seed + 1u, 3) * 0.6f, seed, 5);
            Rgb surface = Mix(dark, light, Clamp01(0.5f + 0.7f * band));
            surface = surface * (0.08f + 0.92f * std::pow(lit, 1.3f));
            const float edge = Clamp01((1.0f - d) * r + 0.5f);
            c.at(x, y) = Mix(c.at(x, y), surface, edge);
        }
}

void AddClouds(Canvas& c, float y0, float y1, unsigned seed, float scale, float coverage, Rgb lit, Rgb shadow, float lightX,
               float lightY, float opacity) {
    const int ya = std::max(0, static_cast<int>(y0)), yb = std::min(c.h, static_cast<int>(y1));
    for (int y = ya; y < yb; ++y) {
        const float band = SmoothStep(y0, y0 + (y1 - y0) * 0.3f, static_cast<float>(y)) *
                           (1.0f - SmoothStep(y0 + (y1 - y0) * 0.7f, y1, static_cast<float>(y)));
        for (int x = 0; x < c.w; ++x) {
            const float u = static_cast<float>(x) / scale, v = static_cast<float>(y) / (scale * 0.45f);
            const float warp = Fbm(u * 0.7f, v * 0.7f, seed + 3u, 3);
            const float n = Fbm(u + warp, v, seed, 6, 0.55f);
            const float density = Clamp01((n + coverage) * 2.2f) * band;
            if (density <= 0.0f) continue;
            // Light from below-lit edges: compare density a little towards the light.
            const float n2 = Fbm(u + warp + 0.04f * (lightX - static_cast<float>(x)) / scale, v + 0.04f * (lightY - static_cast<float>(y)) / scale, seed, 6, 0.55f);
            const float litness = Clamp01(0.5f + (n - n2) * 4.0f);
            const float dl = std::hypot(lightX - static_cast<float>(x), lightY - static_cast<float>(y));
            const float near = std::exp(-dl / (scale * 2.5f));
            const Rgb col = Mix(shadow, lit, Clamp01(litness * (0.35f + 0.9f * near)));
            c.at(x, y) = Mix(c.at(x, y), col, density * opacity);
        }
    }
}

Mask RangeMask(int w, int h, unsigned seed, float base, float amp, float wavelength, float roughness) {
    return RidgeMask(w, h, [=](float x) { return base - amp * RidgedFbm(x / wavelength, 0.37f, seed, 6, roughness); });
}

void PaintRange(Canvas& c, const Mask& m, Rgb top, Rgb bottom, float y0, float y1, unsigned seed, Rgb rim, int rimDx, int rimDy) {
    Composite(c, m, [&](int x, int y) {
        const float t = SmoothStep(y0, y1, static_cast<float>(y));
        // Rock strata: stretched noise slanting down the slopes.
        const float n = Fbm(static_cast<float>(x) * 0.02f + static_cast<float>(y) * 0.01f, static_cast<float>(y) * 0.06f, seed, 5);
        return Mix(top, bottom, t) * (0.8f + 0.4f * n);
    });
    AddRimLight(c, m, rimDx, rimDy, rim, 1);
}

void AddMist(Canvas& c, float y, float halfHeight, Rgb colour, float strength, unsigned seed) {
    ForEachPixel(c, [&](int x, int yy, Rgb& p) {
        const float d = (static_cast<float>(yy) - y) / halfHeight;
        if (d * d >= 1.0f) return;
        const float n = Fbm(static_cast<float>(x) * 0.006f, static_cast<float>(yy) * 0.03f, seed, 4);
        const float k = (1.0f - d * d) * (1.0f - d * d) * strength * Clamp01(0.6f + n);
        p = Mix(p, colour, k);
    });
}

void PineRow(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed) {
    int i = 0;
    for (float x = -spacing; x < static_cast<float>(w) + spacing; ++i) {
        const float hgt = height * (0.55f + 0.7f * HashUnit(i, 0, seed));
        const float wid = hgt * (0.28f + 0.1f * HashUnit(i, 1, seed));
        const float gy = ground(x) + 2.0f;
        // Tiers of drooping branches narrowing to the top.
        std::vector<Point> pts;
        constexpr int kTiers = 7;
        pts.push_back({x, gy - hgt});
        for (int t = 1; t <= kTiers; ++t) {
            const float ty = gy - hgt + hgt * static_cast<float>(t) / kTiers;
            const float tw = wid * 0.5f * static_cast<float>(t) / kTiers * (0.8f + 0.4f * HashUnit(i, t + 2, seed));
            pts.push_back({x + tw, ty});
            if (t < kTiers) pts.push_back({x + tw * 0.45f, ty - hgt * 0.03f});
        }
        pts.push_back({x + 2.0f, gy + 4.0f});
        pts.push_back({x - 2.0f, gy + 4.0f});
        for (int t = kTiers; t >= 1; --t) {
            const float ty = gy - hgt + hgt * static_cast<float>(t) / kTiers;
            const float tw = wid * 0.5f * static_cast<float>(t) / kTiers * (0.8f + 0.4f * HashUnit(i, t + 20, seed));
            if (t < kTiers) pts.push_back({x - tw * 0.45f, ty - hgt * 0.03f});
            pts.push_back({x - tw, ty});
        }
        Polygon(cr, pts);
        x += spacing * (0.4f + 1.2f * HashUnit(i, 40, seed));
    }
    cairo_fill(cr);
}

void FinishPainting(Canvas& c, unsigned seed, float grain, float vignette) {
    BrushGrain(c, seed, grain);
    if (vignette > 0.0f) Vignette(c, vignette);
}
