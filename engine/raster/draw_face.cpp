// Face dispatch: makes the fill routines' corners, works out the light level of the lit modes
// and hands the face to the fill routine of its render mode.
#include "engine/raster/draw_face.h"

#include <cmath>

#include "core/fixed.h"
#include "engine/raster/edge_line.h"
#include "engine/raster/triangles.h"
#include "gfx/framebuffer.h"

namespace {

ScreenVertex ToScreen(const Vertex& p) {
    return ScreenVertex{p.screenX, p.screenY, p.u, p.v, p.uq, p.vq, p.q, p.shade};
}

// Index 0 ... 255 into the face's colour ramp: |n . l| * 255 truncated, with n the unit face
// normal and l the scene light, which is left normalised. A zero normal or light gives 0.
int32_t LightLevel(const Vec3& normal, Vec3* light) {
    const double n = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    const double nx = normal.x / n, ny = normal.y / n, nz = normal.z / n;
    const double l = std::sqrt(light->x * light->x + light->y * light->y + light->z * light->z);
    // A zero light stays zero rather than turning into not-a-number for later faces.
    if (l != 0.0) {
        light->x = light->x / l;
        light->y = light->y / l;
        light->z = light->z / l;
    }
    double d = nx * light->x + ny * light->y + nz * light->z;
    if (d < 0.0) d = -d;
    const int32_t level = TruncToInt32(255.0 * d);  // not-a-number (zero normal) gives 0
    // Unit vectors give at most 255; a normal so small that its squares lose precision could
    // give a little more, which must not index past the ramp.
    return level > 255 ? 255 : level;
}

}  // namespace

void DrawFace(const Face& face, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& faceNormal,
              Vec3& light, std::span<uint32_t> depthBuffer) {
    const ScreenVertex pa = ToScreen(a), pb = ToScreen(b), pc = ToScreen(c);

    switch (face.renderMode) {
    case Wireframe:
        if (face.edges[0]) DrawEdgeLine(pa, pb);
        if (face.edges[1]) DrawEdgeLine(pb, pc);
        if (face.edges[2]) DrawEdgeLine(pc, pa);
        return;
    case Flat: {
        const int32_t level = LightLevel(faceNormal.base, &light);
        if (face.colorRamp == nullptr) return;
        FillFlatTriangle(pa, pb, pc, face.colorRamp[level], face.renderLevel);
        return;
    }
    case Gouraud:
        if (face.colorRamp == nullptr) return;
        FillGouraudTriangle(pa, pb, pc, face.colorRamp, face.renderLevel);
        return;
    case Textured:
    case EnvMapped:
        if (face.texture == nullptr) return;
        FillTexturedTriangle(pa, pb, pc, face.texture, face.renderLevel);
        return;
    case PerspectiveTextured:
        if (face.texture == nullptr) return;
        FillPerspectiveTriangle(pa, pb, pc, face.texture, face.renderLevel);
        return;
    case LitTextured:
    case LitEnvMapped: {
        const int32_t level = LightLevel(faceNormal.base, &light);
        if (face.texture == nullptr || face.colorRamp == nullptr) return;
        FillLitTexturedTriangle(pa, pb, pc, face.texture, face.colorRamp[level], face.renderLevel);
        return;
    }
    case DepthEnvMapped:
    case DepthTextured: {
        // The depth buffer was sized for the frame the scene was made for; a larger target (or
        // none) would run the cells off its end.
        const size_t cells = static_cast<size_t>(FramebufferWidth > 0 ? FramebufferWidth : 0) *
                             static_cast<size_t>(FramebufferHeight > 0 ? FramebufferHeight : 0);
        if (face.texture == nullptr || depthBuffer.size() < cells) return;
        FillDepthTexturedTriangle(pa, pb, pc, face.texture, depthBuffer.data(), face.renderLevel);
        return;
    }
    default:
        return;  // not a render mode: draws nothing
    }
}
