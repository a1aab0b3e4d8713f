// Anti-aliased silhouettes and text drawn with Cairo into coverage masks.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "tools/assetgen/canvas.h"

struct Point {
    float x = 0.0f, y = 0.0f;
};

// Runs draw on a fresh w × h coverage surface (Cairo path calls, then fill or stroke) and
// returns the coverage it left.
Mask DrawMask(int w, int h, const std::function<void(cairo_t*)>& draw);

// Adds a closed sub-path: a curved spike along the cubic Bezier p0..p3 whose width runs from
// width0 at p0 to width1 at p3 (claws, horns, branches, blades of grass, flames).
void TaperedCurve(cairo_t* cr, Point p0, Point p1, Point p2, Point p3, float width0, float width1);
// Adds a closed sub-path: an ellipse whose radius wobbles with noise (rough 0 ... 1 of the radius).
void NoisyBlob(cairo_t* cr, float cx, float cy, float rx, float ry, float rough, unsigned seed, float angle = 0.0f);
// Adds a closed polygon.
void Polygon(cairo_t* cr, const std::vector<Point>& pts);
// Adds a closed smooth curve through the points (Catmull-Rom), for organic outlines.
void SmoothPolygon(cairo_t* cr, const std::vector<Point>& pts);

// Coverage of everything below the curve top(x) (a ridge line), anti-aliased.
Mask RidgeMask(int w, int h, const std::function<float(float)>& top);

// Text: the string set in the named font (a file of the URW base fonts, e.g. "P052-Roman"),
// scaled so that its ink fills the box inset by marginX, marginY, centred; spacing adds that
// fraction of the size between letters.
Mask TextMask(int w, int h, const std::string& text, const char* font, float marginX, float marginY, float spacing);
// A w x h mask drawn by draw with the named font set, anti-aliased in grey and unhinted, the
// way every text picture is set; one at a time, as FreeType wants.
Mask DrawTextMask(int w, int h, const char* font, const std::function<void(cairo_t*)>& draw);
// Releases the fonts loaded for text.
void ReleaseFonts();
