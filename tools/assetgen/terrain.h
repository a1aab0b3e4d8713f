// A heightfield ray marcher: terrain lit by one key light with cast soft shadows, sky light
// reduced in hollows, and aerial haze with distance, for the backdrops the camera lingers on.
#pragma once
#include <functional>

#include "tools/assetgen/canvas.h"

struct V3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
V3 Normalize3(V3 v);

// World units, y up. `height(x, z)` is the ground's height; `colour(x, y, z, nx, ny, nz)` its
// albedo at a surface point with unit normal n.
struct Terrain {
    std::function<float(float, float)> height;
    std::function<Rgb(float, float, float, float, float, float)> albedo;
    std::function<Rgb(V3)> sky;   // the sky seen along a unit direction (also the haze's colour)
    V3 toLight;                   // unit vector toward the key light
    Rgb light, skyLight;          // key light's colour, sky light's colour (from straight above)
    float hazeDistance = 20000.0f;  // distance at which 63 % of the sky's colour veils the ground
    float nearDistance = 1.0f;      // where the march starts
    float farDistance = 60000.0f;   // rays that reach this far see the sky
    float maxHeight = 4000.0f;      // no ground above this: rising rays past it see the sky
    float shadowSoftness = 12.0f;   // larger: harder shadow edges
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
