// One-row fill routines of the filled render modes. The triangle set-ups call them once per
// row with the row's left and right x and the attributes at the left end, all sampled at each
// pixel's lower-right corner (x = column + 1). Each clips its run to the current target.
#pragma once
#include <cstdint>

// ---- untextured ----
// Fills columns trunc(x1) ... trunc(x2) - 1 of the row with colour; renderLevel Replace
// overwrites, anything else adds with per-byte saturation.
void FlatSpan(double x1, double x2, double row, uint32_t colour, int32_t renderLevel);
// Steps the shade i by di per pixel in double; each pixel takes colorRamp[trunc(i) & 255].
void GouraudSpan(double x1, double x2, double row, double i, double di, const uint32_t* colorRamp,
                 int32_t renderLevel);

// ---- affine textured (16.16 coordinates, 256 x 256 texels; 1024 x 256 under ReplaceWide) ----
void TexturedSpan(double x1, double x2, double row, double u, double v, double du, double dv,
                  const uint32_t* texture, int32_t renderLevel);
// Texel plus the face's lit colour, always overwriting; renderLevel is not read.
void LitTexturedSpan(double x1, double x2, double row, double u, double v, double du, double dv,
                     const uint32_t* texture, uint32_t colour, int32_t renderLevel);

// ---- perspective-correct: uq, vq, q stepped in double, one division per pixel ----
void PerspectiveSpan(double x1, double x2, double row, double uq, double vq, double q, double duq,
                     double dvq, double dq, const uint32_t* texture, int32_t renderLevel);

// ---- depth-buffered: q is the distance, stored as 16.16; a pixel is written only where it is
// strictly nearer than its cell (cells are row-major with the current target's width) ----
void DepthTexturedSpan(double x1, double x2, double row, double u, double v, double q, double du,
                       double dv, double dq, const uint32_t* texture, uint32_t* depthBuffer,
                       int32_t renderLevel);
