// Builds a scene by hand for DrawFace: merged faces set directly, corners as RenderScene
// would fill them for the face's render mode.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/raster/draw_face.h"
#include "engine/scene.h"
#include "tests/raster/canvas.h"

// A corner at screen (x, y) with texture (u, v), shade and its distance from the viewer,
// with q, uq, vq set the way the mode reads them.
inline Vertex FaceCorner(int32_t mode, double x, double y, double u, double v, double distance, double shade) {
    Vertex p{};
    p.screenX = x;
    p.screenY = y;
    p.u = u;
    p.v = v;
    p.shade = shade;
    if (mode == DepthTextured || mode == DepthEnvMapped) {
        p.q = distance;
    } else {
        p.q = 1.0 / distance;
    }
    p.uq = p.q * u;
    p.vq = p.q * v;
    return p;
}

inline Vertex NormalRecord(double x, double y, double z) {
    Vertex n{};
    n.base = Vec3{x, y, z};
    return n;
}

// A face of the merged array with the per-frame render settings filled in.
inline Face MergedFace(int32_t mode, int32_t level, const uint32_t* ramp, const uint32_t* texture,
                       uint8_t e0 = 1, uint8_t e1 = 1, uint8_t e2 = 1) {
    Face f{};
    f.renderMode = mode;
    f.renderLevel = level;
    f.cullMode = 256;
    f.colorRamp = ramp;
    f.texture = texture;
    f.edges[0] = e0;
    f.edges[1] = e1;
    f.edges[2] = e2;
    return f;
}

// Draws merged face `index` of the scene with the scene's light and depth buffer, as
// RenderScene hands it over.
inline void DrawMergedFace(Scene& scene, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& normal,
                           int32_t index) {
    DrawFace(scene.mergedFaces[index], a, b, c, normal, scene.light, scene.DepthBuffer());
}

inline void ClearDepth(Scene& scene) { std::fill(scene.DepthBuffer().begin(), scene.DepthBuffer().end(), 0xFFFFFFFFu); }
