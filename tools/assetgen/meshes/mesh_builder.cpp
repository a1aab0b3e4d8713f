// Mesh building blocks shared by every scene resource of the show.
#include "tools/assetgen/meshes/mesh_builder.h"

#include <cmath>
#include <utility>

#include "core/angles.h"

// Does the vector arithmetic, the engine-style rotations and the appending of triangle meshes to a
// single object. The builder's methods share object_: vertices go in first, the indices they
// return feed the faces, and the turning passes then rewrite those faces in place. The solid
// builders note the face count before appending, so that their closing TurnOutward call touches
// just the new piece. EllipseRing supplies rings in the point order that AddTube and AddLoop
// stitch together.
Vec3 Plus(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Scale(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalize(Vec3 a) {
    const double l = Length(a);
    // A zero vector comes back unchanged instead of being divided by zero, so callers can't count
    // on unit length for degenerate input.
    return l > 0 ? Scale(a, 1.0 / l) : a;
}

// Moves p into a frame centred on c, turns it about x, y and z in that order, and moves it back.
// The y step runs from x toward z: 64 units (a quarter turn) about y take (1, 0, 0) to about (0,
// 0, 1).
Vec3 EngineRotate(Vec3 p, Vec3 c, double ax, double ay, double az) {
    const double sx = std::sin(ax * kEngineAngle), cx = std::cos(ax * kEngineAngle);
    const double sy = std::sin(ay * kEngineAngle), cy = std::cos(ay * kEngineAngle);
    const double sz = std::sin(az * kEngineAngle), cz = std::cos(az * kEngineAngle);
    const double x0 = p.x - c.x, y0 = p.y - c.y, z0 = p.z - c.z;
    const double y1 = y0 * cx - z0 * sx, z1 = y0 * sx + z0 * cx;
    const double x2 = x0 * cy - z1 * sy, z2 = x0 * sy + z1 * cy;
    const double x3 = x2 * cz - y1 * sz, y3 = x2 * sz + y1 * cz;
    return {x3 + c.x, y3 + c.y, z2 + c.z};
}

Vec3 EngineUnrotate(Vec3 p, Vec3 c, double ax, double ay, double az) {
    const double sx = std::sin(ax * kEngineAngle), cx = std::cos(ax * kEngineAngle);
    const double sy = std::sin(ay * kEngineAngle), cy = std::cos(ay * kEngineAngle);
    const double sz = std::sin(az * kEngineAngle), cz = std::cos(az * kEngineAngle);
    const double x3 = p.x - c.x, y3 = p.y - c.y, z2 = p.z - c.z;
    // Undo z, then y, then x (each the transpose of its step).
    const double x2 = x3 * cz + y3 * sz, y1 = -x3 * sz + y3 * cz;
    const double x0 = x2 * cy + z2 * sy, z1 = -x2 * sy + z2 * cy;
    const double y0 = y1 * cx + z1 * sx, z0 = -y1 * sx + z1 * cx;
    return {x0 + c.x, y0 + c.y, z0 + c.z};
}

MeshBuilder::MeshBuilder(const char* name, const char* parentName, Vec3 pivot) {
    object_.name = name;
    object_.parentName = parentName;
    object_.pivot = pivot;
}

int MeshBuilder::AddVertex(Vec3 p) {
    object_.vertices.push_back(p);
    return VertexCount() - 1;
}

int MeshBuilder::AddTexVertex(double u, double v) {
    object_.texVertices.push_back(TexVertex{u, v});
    return static_cast<int>(object_.texVertices.size()) - 1;
}

void MeshBuilder::AddFace(int a, int b, int c) {
    FaceDesc f{};
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    // Every edge flagged: a wireframe view shows the whole triangle.
    f.edges[0] = f.edges[1] = f.edges[2] = 1;
    object_.faces.push_back(f);
}

void MeshBuilder::AddHiddenFace(int a, int b, int c) {
    AddFace(a, b, c);
    FaceDesc& f = object_.faces.back();
    f.edges[0] = f.edges[1] = f.edges[2] = 0;
}

void MeshBuilder::AddFace(int a, int b, int c, int ta, int tb, int tc) {
    // The three-corner overload appends the face, so back() is the one to complete here.
    AddFace(a, b, c);
    FaceDesc& f = object_.faces.back();
    f.t[0] = ta;
    f.t[1] = tb;
    f.t[2] = tc;
}

// Sums six times the signed volume of the tetrahedra spanned by the origin and each face. The sign
// means something only for a closed piece with consistent winding, because the faces are flipped
// all together or not at all. The range runs to the last face, so call this before appending
// another piece.
void MeshBuilder::TurnOutward(int faceStart) {
    double volume = 0;
    for (size_t i = static_cast<size_t>(faceStart); i < object_.faces.size(); ++i) {
        const FaceDesc& f = object_.faces[i];
        const Vec3 p0 = object_.vertices[f.v[0]], p1 = object_.vertices[f.v[1]], p2 = object_.vertices[f.v[2]];
        volume += Dot(p0, Cross(p1, p2));
    }
    if (volume >= 0) return;
    for (size_t i = static_cast<size_t>(faceStart); i < object_.faces.size(); ++i) {
        FaceDesc& f = object_.faces[i];
        std::swap(f.v[1], f.v[2]);
        // Texture corners swap along with the vertices, so each corner keeps its own coordinates.
        std::swap(f.t[1], f.t[2]);
    }
}

// Decides face by face, unlike TurnOutward, so it also suits open, flat pieces. A face edge-on to
// side gives zero and keeps its winding.
void MeshBuilder::FaceToward(int faceStart, Vec3 side) {
    for (size_t i = static_cast<size_t>(faceStart); i < object_.faces.size(); ++i) {
        FaceDesc& f = object_.faces[i];
        const Vec3 p0 = object_.vertices[f.v[0]], p1 = object_.vertices[f.v[1]], p2 = object_.vertices[f.v[2]];
        if (Dot(Cross(Minus(p1, p0), Minus(p2, p0)), side) < 0) {
            std::swap(f.v[1], f.v[2]);
            std::swap(f.t[1], f.t[2]);
        }
    }
}

void MeshBuilder::AddTube(const std::vector<std::vector<Vec3>>& rings, Vec3 capStart, Vec3 capEnd) {
    const int faceStart = FaceCount();
    // The first ring sets the stride for all index arithmetic below, so rings must not be empty
    // and every ring needs this many points.
    const int n = static_cast<int>(rings.front().size());
    const int first = VertexCount();
    for (const auto& ring : rings)
        for (const Vec3& p : ring) AddVertex(p);
    const int start = AddVertex(capStart);
    const int end = AddVertex(capEnd);
    const int count = static_cast<int>(rings.size());
    for (int r = 0; r + 1 < count; ++r) {
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            const int a = first + r * n + k, b = first + r * n + k1;
            const int c = first + (r + 1) * n + k1, d = first + (r + 1) * n + k;
            AddFace(a, b, c);
            AddFace(a, c, d);
        }
    }
    // With a single ring the side loop adds nothing and last equals first, so both fans close the
    // same ring into a double pyramid.
    const int last = first + (count - 1) * n;
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        // The two fans run round their rings in opposite directions, which matches the winding of
        // the sides; TurnOutward depends on that consistency.
        AddFace(start, first + k1, first + k);
        AddFace(end, last + k, last + k1);
    }
    TurnOutward(faceStart);
}

void MeshBuilder::AddLoop(const std::vector<std::vector<Vec3>>& rings) {
    const int faceStart = FaceCount();
    const int n = static_cast<int>(rings.front().size());
    const int count = static_cast<int>(rings.size());
    const int first = VertexCount();
    for (const auto& ring : rings)
        for (const Vec3& p : ring) AddVertex(p);
    for (int r = 0; r < count; ++r) {
        // Wrapping the ring index replaces the caps: with 30 rings, ring 29 joins ring 0.
        const int r1 = (r + 1) % count;
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            const int a = first + r * n + k, b = first + r * n + k1;
            const int c = first + r1 * n + k1, d = first + r1 * n + k;
            AddFace(a, b, c);
            AddFace(a, c, d);
        }
    }
    TurnOutward(faceStart);
}

void MeshBuilder::AddBox(Vec3 lo, Vec3 hi) {
    const int faceStart = FaceCount();
    int v[8];
    // Bits 0, 1 and 2 of i pick hi over lo for x, y and z, so corner 5 is (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i)
        v[i] = AddVertex({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    // Six sides, each split into two triangles; TurnOutward fixes the common winding.
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& s : sides) {
        AddFace(v[s[0]], v[s[1]], v[s[2]]);
        AddFace(v[s[0]], v[s[2]], v[s[3]]);
    }
    // For a box from (0, 0, 0) to (1, 1, 1) the table's winding sums to -6, so all twelve faces
    // flip.
    TurnOutward(faceStart);
}

std::vector<Vec3> EllipseRing(Vec3 centre, Vec3 a, Vec3 b, double ra, double rb, int count) {
    std::vector<Vec3> ring;
    ring.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // k stops short of count, so the first point isn't repeated; the stitching loops close the
        // ring by modulo. With count 4, point 1 lies at centre + rb * b.
        const double t = 6.283185307179586 * k / count;
        ring.push_back(Plus(centre, Plus(Scale(a, ra * std::cos(t)), Scale(b, rb * std::sin(t)))));
    }
    return ring;
}
