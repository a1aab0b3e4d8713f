// A heightfield ray marcher: terrain lit by one key light with cast soft shadows, sky light
// reduced in hollows, and aerial haze with distance, for the backdrops the camera lingers on.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "tools/assetgen/canvas.h"

struct V3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
V3 Normalize3(V3 v);

// World units, y up. `height(x, z)` is the ground's height; `colour(x, y, z, nx, ny, nz)` its
// albedo at a surface point with unit normal n.
struct TerrainLight {
    V3 toward;     // unit vector toward the key light
    Rgb key, sky;  // the key light's colour, the sky light's colour (from straight above)
};
struct TerrainReach {
    float haze = 20000.0f;      // distance at which 63 % of the sky's colour veils the ground
    float nearest = 1.0f;       // where the march starts
    float farthest = 60000.0f;  // rays that reach this far see the sky
    float ceiling = 4000.0f;    // no ground above this: rising rays past it see the sky
};
struct Terrain {
    std::function<float(float, float)> height;
    std::function<Rgb(float, float, float, float, float, float)> albedo;
    std::function<Rgb(V3)> sky;   // the sky seen along a unit direction (also the haze's colour)
    TerrainLight light;
    TerrainReach reach;
    float shadowSoftness = 12.0f;  // larger: harder shadow edges
};

// The colour seen from `eye` along the unit direction `dir`; *hit (if given) says whether the
// ray met the ground rather than the sky.
Rgb TraceTerrain(const Terrain& t, V3 eye, V3 dir, bool* hit = nullptr);

// When set, called instead of tracing the first ray: the quick regeneration leaves the
// ray-marched pictures out by ending there the process that paints one (see main.cpp).
void SetRayRefusal(void (*refuse)());

// Sets every pixel of c to f(x, y) on four threads, a row at a time; each pixel depends only on
// its own position, so the result does not depend on the threads' order.
void TracePixels(Canvas& c, const std::function<Rgb(int, int)>& f);

// Paints the terrain seen through a level pinhole camera at `eye` looking along +z over the
// canvas, from row `firstRow` down: the horizon on row `horizonRow`, `focal` pixels to a unit of
// view, the view pitched down by `pitch` (a slope). Four rays a pixel; the sky's rays leave
// the painting as it was.
void PaintTerrainView(Canvas& c, const Terrain& t, V3 eye, float horizonRow, float focal, float pitch, int firstRow);

// The snowy ridged range several backdrops stand against, as numbers. Height: ridges
// m = RidgedFbm(x / ridgeScale + ridgeShift, z / ridgeScale) of six octaves, shaped m^1.5 and
// raised `peak` above `base`, rising out of the plain between z = riseFrom and riseTo; with a
// swell the peaks grow and shrink across the range; `bump` of fine noise over it all. Colour:
// rock mottled between two tones, a dark foot below footTo, snow from about snowFrom to snowTo
// (its line wandering by snowWander) on ground that faces the sky.
struct RangeSwell {
    float low, span, gain, scale;  // low + span * Clamp01(0.5 + gain * Fbm(x / scale, z / scale))
    uint32_t seed;
};
struct SnowyRange {
    float ridgeScale, ridgeShift;
    uint32_t ridgeSeed;
    float riseFrom, riseTo, base, peak;
    std::optional<RangeSwell> swell;
    float bump, bumpScale;
    uint32_t bumpSeed;
    Rgb rockDark, rockLight;
    float rockScale;
    uint32_t rockSeed;
    Rgb foot;
    float footFrom, footTo;
    Rgb snow;
    float snowFrom, snowTo, snowWander, snowScale;
    uint32_t snowSeed;
};
// A terrain with that range's height and albedo; the caller adds its sky, light and reach.
Terrain RangeTerrain(const SnowyRange& range);
