// Face dispatch: hands one projected triangle to the fill routine of its face's render mode.
#pragma once
#include <cstdint>
#include <span>

#include "engine/mesh.h"

// Draws the clipped triangle a, b, c of `face` in the face's render mode, level and colours.
// The lit modes take their level from the face normal and `light`, which they leave
// normalised; the depth-buffered modes test and write `depthBuffer`, one cell per pixel of
// the current target (too small a buffer draws nothing).
void DrawFace(const Face& face, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& faceNormal,
              Vec3& light, std::span<uint32_t> depthBuffer);
