// Building blocks for the show's meshes: vertices, faces and texture vertices appended to one
// object, closed solids turned outward, flat pieces turned toward a side, and rotations that
// match the engine's own (x, then y, then z; 1/256 turn with pi taken as 3.1415926).
#pragma once
#include <vector>

#include "engine/scene_writer.h"

// ---- vector arithmetic -------------------------------------------------------------------
Vec3 Plus(Vec3 a, Vec3 b);
Vec3 Minus(Vec3 a, Vec3 b);
Vec3 Scale(Vec3 a, double s);
Vec3 Cross(Vec3 a, Vec3 b);
double Dot(Vec3 a, Vec3 b);
double Length(Vec3 a);
Vec3 Normalize(Vec3 a);

// ---- rotations as the engine turns objects -----------------------------------------------
// The engine's R(ax, ay, az) of p about centre c (angles in 1/256 turn).
Vec3 EngineRotate(Vec3 p, Vec3 c, double ax, double ay, double az);
// Its exact inverse: EngineUnrotate(EngineRotate(p, c, a...), c, a...) == p up to rounding.
Vec3 EngineUnrotate(Vec3 p, Vec3 c, double ax, double ay, double az);

// ---- one object under construction --------------------------------------------------------
class MeshBuilder {
public:
    MeshBuilder(const char* name, const char* parentName, Vec3 pivot);

    int AddVertex(Vec3 p);
    int AddTexVertex(double u, double v);
    void AddFace(int a, int b, int c);                          // no texture vertices
    void AddFace(int a, int b, int c, int ta, int tb, int tc);  // with texture vertices
    // A face inside a solid that only adds its normal to its corners' sums: no edge flagged, so
    // a wireframe view shows only the skin.
    void AddHiddenFace(int a, int b, int c);

    // Appends a closed tube: rings[i] holds the same number of points, in order around the
    // axis; the ends are closed by fans to capStart and capEnd. The piece is turned so that
    // every face's normal (P1 - P0) x (P2 - P0) points out of the solid.
    void AddTube(const std::vector<std::vector<Vec3>>& rings, Vec3 capStart, Vec3 capEnd);
    // Appends a closed box between two corners (8 shared vertices, 12 faces, turned outward).
    void AddBox(Vec3 lo, Vec3 hi);
    // Appends a closed torus-like grid: rings[i] holds the same number of points; ring i joins
    // ring i + 1 and the last ring joins the first. Turned outward like a tube.
    void AddLoop(const std::vector<std::vector<Vec3>>& rings);
    // Flips the faces appended since faceStart when they enclose a negative volume, so a
    // closed piece moved by a mirroring map faces out again.
    void TurnOutward(int faceStart);
    // Turns every face appended since faceStart so its normal points along `side`.
    void FaceToward(int faceStart, Vec3 side);
    // Moves every vertex appended since vertexStart through f (a rigid motion keeps winding).
    template <typename F>
    void MoveVertices(int vertexStart, F f) {
        for (size_t i = static_cast<size_t>(vertexStart); i < object_.vertices.size(); ++i)
            object_.vertices[i] = f(object_.vertices[i]);
    }
    void SetPivot(Vec3 p) { object_.pivot = p; }

    Vec3 Vertex(int i) const { return object_.vertices[static_cast<size_t>(i)]; }
    int VertexCount() const { return static_cast<int>(object_.vertices.size()); }
    int FaceCount() const { return static_cast<int>(object_.faces.size()); }
    MeshObjectDesc Take() { return std::move(object_); }

private:
    MeshObjectDesc object_;
};

// An elliptic ring of `count` points around `centre` in the plane spanned by the unit
// vectors a and b, radii ra and rb; point k at angle 2 pi k / count from a toward b.
std::vector<Vec3> EllipseRing(Vec3 centre, Vec3 a, Vec3 b, double ra, double rb, int count);
