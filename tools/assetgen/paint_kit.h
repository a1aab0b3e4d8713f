// Building blocks of the painted backgrounds: skies, moons, stars, clouds, ranges, mist, trees.
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/fixed.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/shapes.h"

// Every pixel within two of a disc's edge, with its offset from the centre in radii and its distance.
template <typename F>
void ForEachNearDisc(Canvas& c, float cx, float cy, float r, F f) {
    const int x0 = std::max(0, TruncToInt32(cx - r - 2)), x1 = std::min(c.w - 1, TruncToInt32(cx + r + 2));
    const int y0 = std::max(0, TruncToInt32(cy - r - 2)), y1 = std::min(c.h - 1, TruncToInt32(cy + r + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            f(x, y, dx, dy, d);
        }
}

// Vertical gradient through (row fraction 0 ... 1, colour) stops, smooth between them.
void SkyGradient(Canvas& c, const std::vector<std::pair<float, Rgb>>& stops);
// Scattered stars above row yMax (fading out towards it), a few bright ones with a halo.
void AddStars(Canvas& c, unsigned seed, int count, float yMax, float brightness);
// A moon with a soft halo in its own tint and surface markings from `seed`; phase 0 is full,
// towards ±1 a thinner crescent lit from the right (+) or the left (−).
void AddMoon(Canvas& c, float cx, float cy, float r, Rgb colour, float halo, unsigned seed, float phase);
// A larger moon shaded as a ball: terminator, limb darkening, smooth maria, a close corona.
void AddShadedMoon(Canvas& c, float cx, float cy, float r, Rgb colour, unsigned seed, float phase);
// A planet: shaded disc lit from (lx, ly), banded, with a thin atmosphere rim; its limb fades
// over `soft` pixels (a hazy limb that stays smooth when the picture is shown enlarged).
void AddPlanet(Canvas& c, float cx, float cy, float r, Rgb dark, Rgb light, float lx, float ly, unsigned seed, float bands, float soft = 1.0f);
// Clouds between rows y0 and y1: fBm puffs, lit from (lightX, lightY) with `lit`, dark undersides.
void AddClouds(Canvas& c, float y0, float y1, unsigned seed, float scale, float coverage, Rgb lit, Rgb shadow, float lightX,
               float lightY, float opacity);
// A band of faint stars, glow and dark dust lanes along the line a-b.
void AddMilkyWay(Canvas& c, Point a, Point b, float width, unsigned seed, float brightness);
// A mountain range: coverage below a crest line around row `base`, `amp` high: broad peaks
// from ridged noise with finer breaks along the crest (roughness 0 ... 1).
// `lower`, if given, scales the peaks' height at every column (1: full height), to clear sky
// where something must read over the picture.
Mask RangeMask(int w, int h, unsigned seed, float base, float amp, float wavelength, float roughness = 0.5f,
               const std::function<float(float)>& lower = {});
// How a range is painted: faces turned towards the moon take `lit`, faces turned away `shadow`;
// `distance` (0 near ... 1 far) veils it in `haze`, so farther ranges read lighter, bluer and
// flatter. Peaks whose crest rises above row `snowLine` carry snow (snowLine < 0: none).
struct RangeLook {
    Rgb lit, shadow, haze;
    float distance = 0.0f;
    float lightSide = 1.0f;  // +1: light from the right, -1: from the left
    float snowLine = -1.0f;
    Rgb snow{0.8f, 0.84f, 0.95f};
    float depth = 140.0f;    // rows below the crest over which the feet darken into the haze
    float gullies = 1.0f;    // strength of the gully streaks down the faces; far ranges want few
};
void PaintRange(Canvas& c, const Mask& m, const RangeLook& look, unsigned seed);
// A horizontal band of mist centred on row y.
void AddMist(Canvas& c, float y, float halfHeight, Rgb colour, float strength, unsigned seed);
// Pine silhouettes standing on the line ground(x), every `spacing` pixels on average.
void PineRow(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed);
// A wood of pines along ground(x): clumps and clearings, trees of varied height, girth and lean
// with ragged tiers, so the row never reads as a comb.
// With softBoughs each tier is a rounded drooping mass of needles instead of a spike (for a
// wood seen close and large); the trees stand where they would without it.
void PineStand(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed,
               bool softBoughs = false);
// Scaly hide: a multiplier 0.55 ... 1.15 with dark seams between cells of about `size` pixels.
float Scales(float x, float y, unsigned seed, float size);
// Rock: cracked, stratified, multiplier about 0.6 ... 1.2.
float RockTexture(float x, float y, unsigned seed, float size);
// Fur: short strokes along the direction `angle`, multiplier about 0.7 ... 1.2.
float FurTexture(float x, float y, unsigned seed, float angle);

// A shape given volume: dark where it turns from the light (lx, ly; y down), lit where it
// faces it. texture(x, y) multiplies the colour.
template <class F>
void ShadeBody(Canvas& c, const Mask& m, int radius, Rgb dark, Rgb lit, float lx, float ly, F texture) {
    const Mask light = VolumeLight(m, radius, lx, ly, 0.55f);
    Composite(c, m, [&](int x, int y) {
        const float l = light.at(x, y);
        return Mix(dark, lit, l * l) * texture(x, y);
    });
}

// Black through deep red and orange to a yellow-white core, t 0 ... 1.
Rgb FireRamp(float t);
// A camp fire standing on (x, y): crossed logs, turbulent tongues of flame `height` tall and
// `width` wide at the base, a glow around it, and sparks above.
void AddCampfire(Canvas& c, float x, float y, float width, float height, unsigned seed);

// Final touches every painting shares: brush grain, vignette.
void FinishPainting(Canvas& c, unsigned seed, float grain, float vignette);
