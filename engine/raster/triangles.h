// Triangle scan conversion: sorts the three corners by screen y, walks the left and right
// edges of the upper and lower halves row by row and hands each row to the mode's span.
// Corners are taken by value; the routines clip their own copies.
#pragma once
#include <cstdint>

#include "engine/raster/render_modes.h"

// Exchanges the whole contents of two corner records.
void SwapScreenVertices(ScreenVertex& p, ScreenVertex& q);

void FillFlatTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, uint32_t colour, int32_t renderLevel);
void FillGouraudTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* colorRamp,
                         int32_t renderLevel);
void FillTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                          int32_t renderLevel);
void FillPerspectiveTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                             int32_t renderLevel);
void FillLitTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                             uint32_t colour, int32_t renderLevel);
// depthBuffer must hold at least FramebufferWidth x FramebufferHeight cells.
void FillDepthTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                               uint32_t* depthBuffer, int32_t renderLevel);
