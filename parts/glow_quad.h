// The glowing billboards of scenes four and six: a square of two faces in the z = 0 plane,
// textured corner to corner and added to the picture, that rotations carry but never turn.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/scene.h"

std::unique_ptr<SceneObject> MakeGlowQuad(const char* name, double halfSide, const uint32_t* texture);
