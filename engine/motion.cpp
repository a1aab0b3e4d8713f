// Per-frame pose: reset to rest, hierarchical rotation about pivots, translations, face depths.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/trig.h"
#include "engine/scene.h"
#include "gfx/framebuffer.h"

namespace {

// Sines and cosines of one call's three angles, taken once per call.
struct Rotation {
    double sx, cx, sy, cy, sz, cz;

    Rotation(double ax, double ay, double az) {
        const double rx = ax * kEngineAngle, ry = ay * kEngineAngle, rz = az * kEngineAngle;
        sx = Sin(rx);
        cx = Cos(rx);
        sy = Sin(ry);
        cy = Cos(ry);
        sz = Sin(rz);
        cz = Cos(rz);
    }

    // About x, then y (using the new z), then z (using the new y); relative to centre m.
    void Apply(Vec3& p, const Vec3 m) const {
        const double x0 = p.x - m.x, y0 = p.y - m.y, z0 = p.z - m.z;
        const double y1 = y0 * cx - z0 * sx;
        const double z1 = y0 * sx + z0 * cx;
        const double x2 = x0 * cy - z1 * sy;
        const double z2 = x0 * sy + z1 * cy;
        const double x3 = x2 * cz - y1 * sz;
        const double y3 = x2 * sz + y1 * cz;
        p = {x3 + m.x, y3 + m.y, z2 + m.z};
    }
};

// The mean corner z plus the position z, summed corner by corner as the sort expects it.
void UpdateFaceDepths(SceneObject& o) {
    const double pz = o.position.z;
    const int32_t n = o.vertexCount < int32_t(o.vertices.size()) ? o.vertexCount : int32_t(o.vertices.size());
    for (Face& f : o.faces) {
        const int32_t a = f.vertexIndex[0], b = f.vertexIndex[1], c = f.vertexIndex[2];
        if (a < 0 || a >= n || b < 0 || b >= n || c < 0 || c >= n) {
            f.depth = 0.0;  // never drawn (see RenderScene); any finite key will do
            continue;
        }
        f.depth = (o.vertices[a].pos.z + pz + o.vertices[b].pos.z + pz + o.vertices[c].pos.z + pz) *
                  0.3333333333333333;
    }
}

// pivotRecord == nullptr: the object's own pivot is the centre and stays where it is.
void Rotate(SceneObject& o, const Rotation& r, const Vertex* pivotRecord) {
    r.Apply(o.position, Vec3{0, 0, 0});
    const Vec3 m = pivotRecord ? pivotRecord->pos : o.pivot.pos;
    if (!o.fixedVertices)
        for (Vertex& v : o.vertices) r.Apply(v.pos, m);
    if (pivotRecord) r.Apply(o.pivot.pos, m);
    const Vertex& childPivot = pivotRecord ? *pivotRecord : o.pivot;
    for (SceneObject* c : o.children) Rotate(*c, r, &childPivot);
    UpdateFaceDepths(o);
}

}  // namespace

void SceneObject::ResetPose() {
    pivot.pos = pivot.base;
    for (Vertex& v : vertices) v.pos = v.base;
}

void SceneObject::RotateObject(double ax, double ay, double az) {
    Rotate(*this, Rotation(ax, ay, az), nullptr);
}

void SceneObject::RotateObject(double ax, double ay, double az, const Vertex& pivotRecord) {
    Rotate(*this, Rotation(ax, ay, az), &pivotRecord);
}

void SceneObject::SetOffset(double x, double y, double z) {
    offset = {x, y, z};
    for (SceneObject* c : children) c->SetOffset(x, y, z);
}

void SceneObject::SetPosition(double x, double y, double z) {
    position = {x, y, z};
    for (SceneObject* c : children) c->SetPosition(x, y, z);
}

void Scene::BeginFrame() {
    if (usesDepthBuffer) {
        // The target may have changed since the buffer was sized; never clear past its end.
        int64_t cells = int64_t(FramebufferWidth) * int64_t(FramebufferHeight);
        if (cells < 0) cells = 0;
        if (cells > int64_t(depthBuffer.size())) cells = int64_t(depthBuffer.size());
        std::fill(depthBuffer.begin(), depthBuffer.begin() + cells, 0xFFFFFFFFu);
    }
    for (SceneObject* o : objects) o->ResetPose();
}

void Scene::RotateScene(double ax, double ay, double az) {
    const Rotation r(ax, ay, az);
    const Vertex origin{};
    for (SceneObject* o : objects)
        if (!o->hasParent) Rotate(*o, r, &origin);
}
