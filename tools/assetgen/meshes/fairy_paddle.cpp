// Scene one's fairy (201) and scene two's paddle (209): flat textured quads.
#include "tools/assetgen/meshes/mesh_builder.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

namespace {

constexpr Vec3 kTowardViewer{0, 0, -1};

// A parallelogram a, b, a + (b - a) + (d - a), d carrying the whole texture: u 0 -> 256 from a
// to b, v top -> bottom from a to d; both faces turned toward the viewer.
void AddTexturedQuad(MeshBuilder& m, Vec3 a, Vec3 b, Vec3 d) {
    const Vec3 c = Plus(b, Minus(d, a));
    const int face = m.FaceCount();
    const int va = m.AddVertex(a), vb = m.AddVertex(b), vc = m.AddVertex(c), vd = m.AddVertex(d);
    const int ta = m.AddTexVertex(0, kTexTop), tb = m.AddTexVertex(256, kTexTop);
    const int tc = m.AddTexVertex(256, kTexBottom), td = m.AddTexVertex(0, kTexBottom);
    m.AddFace(va, vb, vc, ta, tb, tc);
    m.AddFace(va, vc, vd, ta, tc, td);
    m.FaceToward(face, kTowardViewer);
}

Vec3 MirrorX(Vec3 p) { return {-p.x, p.y, p.z}; }

}  // namespace

// The fairy seen from the front: a glowing body billboard (the scene fixes its vertices) and
// two wings hinged at the shoulders, sweeping up and out. Drawn at 256 + 256 units at birth, so
// half size: a 16-pixel body and a 68-pixel wingspan, large enough to read as a figure with
// wings against the moon, that grow as the fairies come closer.
std::vector<MeshObjectDesc> BuildFairy() {
    constexpr double k = 1.8;  // the size the fairy was laid out at, times this
    std::vector<MeshObjectDesc> objects;
    objects.push_back(MeshBuilder("fairy01", "", {0, 0, 0}).Take());  // empty root

    MeshBuilder body("body", "fairy01", {0, 0, 0});
    AddTexturedQuad(body, {-9 * k, -14 * k, 0}, {9 * k, -14 * k, 0}, {-9 * k, 14 * k, 0});
    objects.push_back(body.Take());

    // The wing oval's long axis runs from the shoulder (a) to the tip (b); the scene beats the
    // wings about their shoulder pivots. The fairy faces the viewer: its right wing is on -x.
    const Vec3 shoulder{2 * k, -3 * k, 0}, a{1 * k, -4 * k, 0}, b{24 * k, -30 * k, 0}, d{15 * k, 8 * k, 0};
    MeshBuilder right("right wing", "body", MirrorX(shoulder));
    AddTexturedQuad(right, MirrorX(a), MirrorX(b), MirrorX(d));
    objects.push_back(right.Take());
    MeshBuilder left("left wing", "body", shoulder);
    AddTexturedQuad(left, a, b, d);
    objects.push_back(left.Take());
    return objects;
}

// The paddle: one square carrying the pinwheel picture, spun in its plane about the origin.
// Its pivot is the rest pivot the scene's records have always carried; nothing turns about it.
std::vector<MeshObjectDesc> BuildPaddle() {
    constexpr double h = 10;  // half edge: 130 pixels across at distance 40, its nearest corner above row 342
    MeshBuilder m("paddle", "", {0.2849, 0.8271, -0.0});
    const int v0 = m.AddVertex({-h, -h, 0}), v1 = m.AddVertex({h, -h, 0});
    const int v2 = m.AddVertex({h, h, 0}), v3 = m.AddVertex({-h, h, 0});
    // Each face has its own three corners' texture vertices plus the unused fourth, as the
    // paddle's records have always been laid out: 8 texture vertices for 2 faces.
    for (int f = 0; f < 2; ++f) {
        m.AddTexVertex(0, kTexTop);
        m.AddTexVertex(256, kTexTop);
        m.AddTexVertex(256, kTexBottom);
        m.AddTexVertex(0, kTexBottom);
    }
    m.AddFace(v0, v1, v2, 0, 1, 2);
    m.AddFace(v0, v2, v3, 4, 6, 7);
    m.FaceToward(0, kTowardViewer);
    return {m.Take()};
}
