// The engine's three-axis rotation: about x, then y (using the new z), then z (using the new
// y). Object motion turns by it in engine angle units; scenes that turn points of their own
// use it with their own unit.
#pragma once
#include "core/angles.h"
#include "core/trig.h"
#include "engine/vec3.h"

// Sines and cosines of one call's three angles, taken once.
struct Rotation {
    double sx, cx, sy, cy, sz, cz;

    // Angles in units of `unit` radians (the engine's 1/256 turn by default).
    Rotation(double ax, double ay, double az, double unit = kEngineAngle) {
        const double rx = ax * unit, ry = ay * unit, rz = az * unit;
        sx = Sin(rx);
        cx = Cos(rx);
        sy = Sin(ry);
        cy = Cos(ry);
        sz = Sin(rz);
        cz = Cos(rz);
    }

    // p turned about the origin.
    Vec3 Turn(const Vec3& p) const {
        const double y1 = p.y * cx - p.z * sx;
        const double z1 = p.y * sx + p.z * cx;
        const double x2 = p.x * cy - z1 * sy;
        const double z2 = p.x * sy + z1 * cy;
        return {x2 * cz - y1 * sz, x2 * sz + y1 * cz, z2};
    }

    // p turned about centre m, in place.
    void Apply(Vec3& p, const Vec3 m) const {
        const Vec3 t = Turn({p.x - m.x, p.y - m.y, p.z - m.z});
        p = {t.x + m.x, t.y + m.y, t.z + m.z};
    }
};
