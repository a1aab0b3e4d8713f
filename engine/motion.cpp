// Per-frame pose: reset to rest, hierarchical rotation about pivots, translations, face depths.
#include <algorithm>
#include <cmath>

#include "engine/rotation.h"
#include "engine/scene.h"
#include "gfx/framebuffer.h"

namespace {

// The mean corner z plus the position z, summed corner by corner as the sort expects it.
void UpdateFaceDepths(SceneObject& o) {
    const double pz = o.position.z;
    const int32_t n = o.VertexCount();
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
        SceneRenderState& r = render_;
        // The target may have changed since the buffer was sized; never clear past its end.
        int64_t cells = int64_t(FramebufferWidth) * int64_t(FramebufferHeight);
        if (cells < 0) cells = 0;
        if (cells > int64_t(r.depthBuffer.size())) cells = int64_t(r.depthBuffer.size());
        // Every other cell is still far: only what rendering wrote since needs clearing. The
        // part past the target's end stays marked for a frame whose target reaches it.
        const size_t limit = size_t(cells);
        const size_t end = std::min(r.depthDirtyEnd, limit);
        if (r.depthDirtyFirst < end)
            std::fill(r.depthBuffer.begin() + int64_t(r.depthDirtyFirst), r.depthBuffer.begin() + int64_t(end),
                      0xFFFFFFFFu);
        if (r.depthDirtyEnd <= limit) {
            r.depthDirtyFirst = r.depthBuffer.size();
            r.depthDirtyEnd = 0;
        } else {
            r.depthDirtyFirst = std::max(r.depthDirtyFirst, limit);
        }
    }
    for (const auto& o : objects) o->ResetPose();
}

void Scene::RotateScene(double ax, double ay, double az) {
    const Rotation r(ax, ay, az);
    const Vertex origin{};
    for (const auto& o : objects)
        if (!o->hasParent) Rotate(*o, r, &origin);
}
