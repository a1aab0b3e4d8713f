// Float RGB canvases and coverage masks: the painting surface of every picture before it is encoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A colour with channels 0 ... 1 (values above 1 are allowed while painting and clipped at the end).
struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// A colour from 0xRRGGBB.
Rgb Hex(uint32_t rgb);

float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// A picture being painted: rows top to bottom.
struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {}) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgb& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // Bilinear read with clamped edges (wrapX: wrap horizontally).
    Rgb Sample(float x, float y, bool wrapX = false) const;
};

// Coverage 0 ... 1 per pixel, e.g. a filled silhouette.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    Mask() = default;
    Mask(int width, int height, float fill = 0.0f) : w(width), h(height), a(static_cast<size_t>(width) * height, fill) {}
    float& at(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
    // Coverage with reads outside the mask taking the nearest edge pixel, so that a shape cut
    // by the picture's edge does not get an outline there.
    float Get(int x, int y) const { return at(x < 0 ? 0 : (x >= w ? w - 1 : x), y < 0 ? 0 : (y >= h ? h - 1 : y)); }
};

// Calls f(x, y, colour&) for every pixel.
template <class F>
void ForEachPixel(Canvas& c, F f) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) f(x, y, c.at(x, y));
}

// Paints colour(x, y) over the canvas where the mask covers it, blending by coverage × opacity.
template <class F>
void Composite(Canvas& c, const Mask& m, F colour, float opacity = 1.0f) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float k = m.at(x, y) * opacity;
            if (k <= 0.0f) continue;
            Rgb& p = c.at(x, y);
            p = Mix(p, colour(x, y), k);
        }
}

// Adds an elliptic glow: colour × (1 − d²)^power inside the ellipse of radii rx, ry.
void AddGlow(Canvas& c, float cx, float cy, float rx, float ry, Rgb colour, float power);
// Light falling on a silhouette's edge that faces the light: coverage here minus coverage a few
// pixels towards the light (dx, dy), softened by blur, added in colour.
void AddRimLight(Canvas& c, const Mask& m, int dx, int dy, Rgb colour, int blurRadius);

// Box blur passes approximating a Gaussian (three passes of the given radius).
void Blur(Mask& m, int radius, bool wrapX = false);
void Blur(Canvas& c, int radius, bool wrapX = false);

// Lifts a dark picture so that the median luminance of its pixels reaches `median` (0 ... 1):
// every pixel's luminance L becomes L^g, its colour scaled by the same factor, so darks keep
// their hue and saturation instead of greying. Pictures already that bright are left alone.
void Expose(Canvas& c, float median);
float Luminance(Rgb p);

// Dark edges around the picture, strength 0 ... 1.
void Vignette(Canvas& c, float strength, float power = 2.0f);
// Brush-like grain: brightness varies along short directional strokes, plus fine speckle.
void BrushGrain(Canvas& c, uint32_t seed, float strength, float strokeAngle = 0.3f);

// Multiplies every pixel so that nothing within `margin` pixels of the border is brighter than
// zero: falls off smoothly over `ramp` pixels inside the margin. For additive sprites.
void FadeBorder(Canvas& c, int margin, int ramp);

// Resizes by area averaging (box filter), for reduced copies and the contact sheet.
Canvas Resize(const Canvas& src, int w, int h);

// 8-bit RGB bytes, rows top to bottom, with triangular dither of about one step so that dark
// gradients do not band. Pure black stays pure black.
std::vector<uint8_t> ToRgb8(const Canvas& c, uint32_t seed);

// Volume from a flat silhouette: the blurred coverage is read as a height, its slope as the
// surface normal, lit by the direction (lx, ly, lz) (x right, y down, z towards the viewer).
// Returns per-pixel light 0 ... 1 (0.5 where the surface faces sideways to the light).
Mask VolumeLight(const Mask& m, int radius, float lx, float ly, float lz, float depth = 6.0f);
