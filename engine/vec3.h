// A point or direction of the 3D engine.
#pragma once

struct Vec3 {
    double x, y, z;
};
