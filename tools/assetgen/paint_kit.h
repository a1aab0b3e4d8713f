// Building blocks of the painted backgrounds: skies, moons, stars, clouds, ranges, mist, trees.
#pragma once
#include <utility>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/shapes.h"

// Vertical gradient through (row fraction 0 ... 1, colour) stops, smooth between them.
void SkyGradient(Canvas& c, const std::vector<std::pair<float, Rgb>>& stops);
// Scattered stars above row yMax (fading out towards it), a few bright ones with a halo.
void AddStars(Canvas& c, unsigned seed, int count, float yMax, float brightness);
// A moon with a soft halo and faint surface markings.
void AddMoon(Canvas& c, float cx, float cy, float r, Rgb colour, float halo);
// A planet: shaded disc lit from (lx, ly), banded, with an optional thin atmosphere rim.
void AddPlanet(Canvas& c, float cx, float cy, float r, Rgb dark, Rgb light, float lx, float ly, unsigned seed, float bands);
// Clouds between rows y0 and y1: fBm puffs, lit from (lightX, lightY) with `lit`, dark undersides.
void AddClouds(Canvas& c, float y0, float y1, unsigned seed, float scale, float coverage, Rgb lit, Rgb shadow, float lightX,
               float lightY, float opacity);
// A mountain range: coverage below a ridged-noise crest line around row `base`, `amp` high.
Mask RangeMask(int w, int h, unsigned seed, float base, float amp, float wavelength, float roughness = 0.5f);
// Fills a range with colour varying top to bottom and with rock texture; adds rim light.
void PaintRange(Canvas& c, const Mask& m, Rgb top, Rgb bottom, float y0, float y1, unsigned seed, Rgb rim, int rimDx, int rimDy);
// A horizontal band of mist centred on row y.
void AddMist(Canvas& c, float y, float halfHeight, Rgb colour, float strength, unsigned seed);
// Pine silhouettes standing on the line ground(x), every `spacing` pixels on average.
void PineRow(cairo_t* cr, int w, const std::function<float(float)>& ground, float height, float spacing, unsigned seed);
// Final touches every painting shares: brush grain, vignette.
void FinishPainting(Canvas& c, unsigned seed, float grain, float vignette);
