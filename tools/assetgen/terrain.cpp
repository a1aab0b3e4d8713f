/*
 * Ray marches heightfields into colours. PaintTerrainView sends four rays a pixel through
 * TraceTerrain on the threads of TracePixels, gathers ground colour and coverage aside, then
 * composites them over the canvas; RangeTerrain supplies a ready height and albedo. A Terrain's
 * functions are called from several threads at once, so they must not change shared state.
 */
#include "tools/assetgen/terrain.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tools/assetgen/noise.h"

// The vector must not be zero, as its length is the divisor.
V3 Normalize3(V3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

namespace {

V3 At(V3 o, V3 d, float t) { return {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t}; }
float Above(const Terrain& t, V3 p) { return p.y - t.height(p.x, p.z); }

// Light reaching p from the key light: 0 in full shadow, 1 in the open; the nearest miss along
// the shadow ray softens the edge.
float Shadow(const Terrain& t, V3 p) {
    // Starts 8 units out, so the ground at p does not shadow itself.
    float k = 1.0f, s = 8.0f;
    for (int i = 0; i < 48 && s < 20000.0f; ++i) {
        const V3 q = At(p, t.light.toward, s);
        const float h = Above(t, q);
        if (h < 0.0f) return 0.0f;
        // Clearance over distance, roughly the angle by which the ray misses: at softness 12,
        // passing 25 above the ground at distance 600 leaves 0.5.
        k = std::min(k, t.shadowSoftness * h / s);
        // Steps of 6 up to distance 50, then 12 %; the 48 samples reach about 4650 units, and
        // ground beyond casts no shadow.
        s += std::max(6.0f, s * 0.12f);
    }
    return Clamp01(k);
}

// Atomic because rays on several threads read it.
std::atomic<void (*)()> rayRefusal{nullptr};

}  // namespace

void SetRayRefusal(void (*refuse)()) { rayRefusal = refuse; }

Rgb TraceTerrain(const Terrain& t, V3 eye, V3 dir, bool* hitOut) {
    if (void (*refuse)() = rayRefusal) refuse();
    // March with steps that grow with distance (far ground needs less precision), then bisect
    // the crossing so silhouettes stay clean.
    float s = t.reach.nearest, prev = s;
    bool hit = false;
    while (s < t.reach.farthest) {
        const V3 p = At(eye, dir, s);
        // This holds only if the ceiling is no lower than the highest ground; otherwise peaks are
        // cut from the view.
        if (dir.y >= 0.0f && p.y > t.reach.ceiling) break;
        if (Above(t, p) < 0.0f) {
            hit = true;
            break;
        }
        prev = s;
        // Steps of 3 up to distance 150, then 2 %: at 10000 a step is 200, and a thinner crest can
        // slip between samples.
        s += std::max(3.0f, s * 0.02f);
    }
    const Rgb sky = t.sky(dir);
    if (hitOut) *hitOut = hit;
    if (!hit) return sky;
    // The crossing lies between lo, above ground, and hi, below it; ten halvings narrow a step of
    // 200 to about 0.2.
    float lo = prev, hi = s;
    for (int i = 0; i < 10; ++i) {
        const float mid = 0.5f * (lo + hi);
        (Above(t, At(eye, dir, mid)) < 0.0f ? hi : lo) = mid;
    }
    s = hi;
    const V3 p = At(eye, dir, s);
    // The slope is measured over a width that grows with distance, 30 units at 20000, so far
    // ground does not glitter with detail finer than a pixel.
    const float e = std::max(1.0f, s * 0.0015f);
    const float hx = t.height(p.x + e, p.z) - t.height(p.x - e, p.z);
    const float hz = t.height(p.x, p.z + e) - t.height(p.x, p.z - e);
    const float len = std::sqrt(hx * hx + 4.0f * e * e + hz * hz);
    const V3 n{-hx / len, 2.0f * e / len, -hz / len};
    // Sky light: the open sky over the point (the normal's tilt) and how sunken it lies below
    // the ground around it.
    const float r = 60.0f + s * 0.01f;
    const float around = 0.25f * (t.height(p.x + r, p.z) + t.height(p.x - r, p.z) + t.height(p.x, p.z + r) + t.height(p.x, p.z - r));
    // Level ground gets 0.75; standing r / 2 above its surroundings gives the full 1, lying 1.5 r
    // below them gives 0.
    const float open = Clamp01(0.75f + (p.y - around) / (2.0f * r)) * (0.55f + 0.45f * n.y);
    const float direct = std::max(0.0f, n.x * t.light.toward.x + n.y * t.light.toward.y + n.z * t.light.toward.z);
    // Lifted off the surface along the normal, so the shadow ray starts clear of it.
    const V3 lifted{p.x + n.x * 2.0f, p.y + n.y * 2.0f, p.z + n.z * 2.0f};
    const float lit = direct > 0.0f ? direct * Shadow(t, lifted) : 0.0f;
    const Rgb a = t.albedo(p.x, p.y, p.z, n.x, n.y, n.z);
    const Rgb surface = a * (t.light.key * lit + t.light.sky * open);
    // Aerial perspective: the farther, the more the sky's own colour veils the ground.
    const float veil = 1.0f - std::exp(-s / t.reach.haze);
    return Mix(surface, sky, veil);
}

void TracePixels(Canvas& c, const std::function<Rgb(int, int)>& f) {
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic counter hands each row to exactly one thread.
        for (int y; (y = next++) < c.h;)
            for (int x = 0; x < c.w; ++x) c.at(x, y) = f(x, y);
    };
    std::vector<std::thread> helpers;
    for (int i = 0; i < 3; ++i) helpers.emplace_back(worker);
    worker();
    // The helpers use this call's locals by reference, so they must end before it returns.
    for (std::thread& h : helpers) h.join();
}

void PaintTerrainView(Canvas& c, const Terrain& t, V3 eye, float horizonRow, float focal, float pitch, int firstRow) {
    Canvas ground(c.w, c.h);
    Mask covered(c.w, c.h);
    const float centre = 0.5f * static_cast<float>(c.w);
    TracePixels(ground, [&](int x, int y) {
        if (y < firstRow) return Rgb{};
        Rgb sum;
        int hits = 0;
        for (int k = 0; k < 4; ++k) {
            // The low bit of k picks the left or right half of the pixel, the high bit the upper
            // or lower: k = 3 samples at 0.75, 0.75.
            const float sx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(k & 1) - centre) / focal;
            const float sy = (horizonRow - static_cast<float>(y) - 0.25f - 0.5f * static_cast<float>(k >> 1)) / focal;
            bool hit = false;
            const Rgb seen = TraceTerrain(t, eye, Normalize3({sx, sy - pitch, 1.0f}), &hit);
            if (hit) {
                sum = sum + seen;
                ++hits;
            }
        }
        covered.at(x, y) = static_cast<float>(hits) * 0.25f;
        // Averaged over the hits alone, so no sky colour bleeds into a silhouette; with three hits
        // the 0.75 coverage does the blending.
        return hits > 0 ? sum * (1.0f / static_cast<float>(hits)) : Rgb{};
    });
    Composite(c, covered, [&](int x, int y) { return ground.at(x, y); });
}

Terrain RangeTerrain(const SnowyRange& range) {
    Terrain t;
    // Captures the range by copy, because the function outlives the reference passed in.
    t.height = [range](float x, float z) {
        const float m = RidgedFbm(x / range.ridgeScale + range.ridgeShift, z / range.ridgeScale, range.ridgeSeed, 6);
        float lift = range.peak * m * std::sqrt(m);
        if (const std::optional<RangeSwell>& s = range.swell)
            lift = lift * (s->low + s->span * Clamp01(0.5f + s->gain * Fbm(x / s->scale, z / s->scale, s->seed, 2)));
        return SmoothStep(range.riseFrom, range.riseTo, z) * (range.base + lift) +
               range.bump * Fbm(x / range.bumpScale, z / range.bumpScale, range.bumpSeed, 3);
    };
    t.albedo = [range](float x, float y, float z, float, float ny, float) {
        const float mottle = Clamp01(0.5f + Fbm(x / range.rockScale, z / range.rockScale, range.rockSeed, 3));
        const Rgb rock = Mix(range.rockDark, range.rockLight, mottle);
        // Noise shifts the height that is compared, so the snow line wanders while its limits stay
        // fixed.
        const float line = y + range.snowWander * Fbm(x / range.snowScale, z / range.snowScale, range.snowSeed, 3);
        const float snow = SmoothStep(range.snowFrom, range.snowTo, line) * SmoothStep(0.3f, 0.6f, ny);
        return Mix(Mix(range.foot, rock, SmoothStep(range.footFrom, range.footTo, y)), range.snow, snow);
    };
    // The sky is still empty here, and TraceTerrain asks for it on each ray it traces; calling an
    // empty std::function throws, so it must be set first.
    return t;
}
