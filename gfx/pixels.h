// 2D operations on the drawing target: single pixels, additive blits, fades, brightening.
// Every operation takes the destination (normally Framebuffer) first and uses the current
// FramebufferWidth for row arithmetic. Colour arithmetic is per byte: saturating adds and
// (c * level) >> 8 scaling.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image.h"

// ---- single pixels (clipped to the current target) ----
void PutPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour);
void AddPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour);

// ---- additive blits ----
// Adds the image scaled by the low 8 bits of level (256 acts as 0), top-left at (x, y);
// pixels outside the current target are skipped.
void AddImage(uint32_t* dst, int32_t x, int32_t y, const Image& image, int32_t level);
// Adds the image resized to w x h (nearest, 16.16 steps) at (x, y), clipped to the target.
void AddImageStretched(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& image);
// As AddImageStretched with every sampled pixel scaled by the low 8 bits of level.
void AddImageStretchedLevel(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                            const Image& image, int32_t level);

// ---- whole-run operations ----
// Scales every pixel of the current target by (low 16 bits of level) / 256.
void FadeFramebuffer(uint32_t* dst, int32_t level);
// Adds the grey level (low 8 bits) with saturation to n consecutive pixels from dst.
void BrightenPixels(uint32_t* dst, int32_t level, int32_t n);

// dst[i] = a[i] scaled by level plus b[i] scaled by 255 - level (low 8 bits of level), for n
// pixels; dst may be a or b itself.
void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, int32_t level);

// ---- the picture area of the 512 x 384 frame ----
// Copies rows row ... row + 299 of a 512-wide picture into the picture area as one block. The
// scenes' pans keep the window inside the picture; a window that would leave it copies nothing.
void CopyToPictureArea(uint32_t* dst, const std::vector<uint32_t>& picture, int32_t row);
// Fills the picture area with the width x height picture magnified by zoom about texel
// (512, 300 + rowOffset), nearest texel, in 16.16 steps; rows and columns past the picture's
// edge repeat its last ones.
void ZoomToPictureArea(uint32_t* dst, const std::vector<uint32_t>& picture, int32_t width, int32_t height,
                       double zoom, int32_t rowOffset);
