// Scene five's swimmer (228) and scene six's five-armed shape (232).
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/meshes/mesh_builder.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

namespace {

constexpr Vec3 kY{0, 1, 0}, kZ{0, 0, 1};

// A flat fin piece in the x = 0 plane from z0 back to z1 (z1 < z0), as a strip of stations
// along its length: at fraction t the blade reaches `left` (negative y) and `right`; a station
// of zero width at either end closes it to a point. Both sides are drawn; the normal is +x.
struct FinStation {
    double t, left, right;
};
void AddFin(MeshBuilder& m, double z0, double z1, const std::vector<FinStation>& stations) {
    const int face = m.FaceCount();
    std::vector<int> ls, rs;
    for (const FinStation& s : stations) {
        const double z = z0 + (z1 - z0) * s.t;
        if (s.left == 0 && s.right == 0) {
            const int p = m.AddVertex({0, 0, z});
            ls.push_back(p);
            rs.push_back(p);
        } else {
            ls.push_back(m.AddVertex({0, s.left, z}));
            rs.push_back(m.AddVertex({0, s.right, z}));
        }
    }
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        if (ls[i] != rs[i]) m.AddFace(ls[i], ls[i + 1], rs[i]);
        if (ls[i + 1] != rs[i + 1]) m.AddFace(rs[i], ls[i + 1], rs[i + 1]);
    }
    m.FaceToward(face, {1, 0, 0});
}

}  // namespace

// The swimmer: a pentagonal double pyramid along z with three identical two-piece fins stored
// on top of each other behind its -z tip. The scene swings each fin about y at its root (the
// tip, on the body's axis), bends the outer piece about its own joint, then turns two of the
// fins a third and two thirds of a turn about z, so they fan out evenly around the axis.
// The scene turns -z upward and the swimmers rise, so the fins beat above the body like a
// moth's or a ray's wings; the body is a drop, widest just under the fins and tapering into a
// long tail below. Large enough to read as a creature 50 to 120 pixels long.
std::vector<MeshObjectDesc> BuildSwimmer() {
    constexpr double kRadius = 24, kFront = 78, kBack = -26;  // 104 units long, 48 across
    constexpr double kJoint = -84, kTip = -150;  // fins reach 124 units past the tip
    std::vector<MeshObjectDesc> objects;

    MeshBuilder body("body", "", {0, 0, 0});
    std::vector<Vec3> ring;
    for (int k = 0; k < 5; ++k) {
        const double a = 6.283185307179586 * k / 5;
        ring.push_back({kRadius * std::sin(a), -kRadius * std::cos(a), 0});
    }
    // One ring closed by the two tips: 5 + 2 vertices, 10 faces.
    std::vector<std::vector<Vec3>> rings{ring};
    body.AddTube(rings, {0, 0, kBack}, {0, 0, kFront});
    objects.push_back(body.Take());

    for (int i = 1; i <= 3; ++i) {
        const std::string inner = "fin" + std::to_string(i) + "_1";
        const std::string outer = "fin" + std::to_string(i) + "_2";
        // The inner piece a broad wing, swept back, narrowing to the joint; the outer piece
        // continues it from the same width as a long streamer tapering to a point, so each fin
        // reads as one wing trailing a tail.
        MeshBuilder a(inner.c_str(), "body", {0, 0, kBack});
        AddFin(a, kBack, kJoint, {{0, 0, 0}, {0.22, -14, 11}, {0.5, -25, 21}, {0.78, -19, 17}, {1, -6, 6}});
        objects.push_back(a.Take());
        MeshBuilder b(outer.c_str(), inner.c_str(), {0, 0, kJoint});
        AddFin(b, kJoint, kTip, {{0, -6, 6}, {0.35, -7, 6}, {0.75, -4, 3}, {1, 0, 0}});
        objects.push_back(b.Take());
    }
    return objects;
}

namespace {

// Direction of arm n (1 ... 5) in the stored pose: turning it about z by (n - 1) * 51.2 units
// (the angles the scene uses) lays it onto arm 1, which points along +y.
Vec3 ArmDirection(int n) {
    static const double kTurn[5] = {0, 51.2, 102.4, 153.60000000000002, 204.8};
    return EngineUnrotate(kY, {0, 0, 0}, 0, 0, kTurn[n - 1]);
}

// One arm segment from radius r0 to r1 along dir: a flattened lozenge, w half widths in the
// plane, h half thicknesses along z, tapering from the first to the second value, and cupped:
// its edges swept toward -z by `cup` of its half width, so that curled toward -z it is a
// rounded husk and not a flat board.
void AddSegment(MeshBuilder& m, Vec3 dir, double r0, double r1, double w0, double w1, double h0, double h1,
                double tip, double cup = 0) {
    const Vec3 side = Cross(kZ, dir);  // in the plane, across the arm
    std::vector<std::vector<Vec3>> rings;
    const double ts[4] = {0.0, 0.3, 0.7, 1.0};
    const double bulge[4] = {0.75, 1.0, 1.0, 0.8};  // rounded at both joints
    for (int i = 0; i < 4; ++i) {
        const double r = r0 + (r1 - r0) * ts[i];
        const double w = (w0 + (w1 - w0) * ts[i]) * bulge[i], h = (h0 + (h1 - h0) * ts[i]) * bulge[i];
        std::vector<Vec3> ring = EllipseRing(Scale(dir, r), side, kZ, w, h, 8);
        for (int k = 0; k < 8; ++k) {
            const double c = std::cos(6.283185307179586 * k / 8);
            ring[static_cast<size_t>(k)] = Plus(ring[static_cast<size_t>(k)], Scale(kZ, -cup * w * c * c));
        }
        rings.push_back(ring);
    }
    m.AddTube(rings, Scale(dir, r0 - 2), Scale(dir, r1 + tip));
}

}  // namespace

// The five-armed shape, a seed pod: five broad flat petals of three segments hinged at 34 and
// 60 units from the centre, reaching 90 (about 110 pixels at the camera distance of 196). The
// scene curls each toward -z about its joints: curled, the petals, each nearly a fifth of the
// way round, close into a bud round the motes; opened, they spread as a five-petalled husk. A
// domed hub ("line01") and a thin ring round it ("line02") in the middle, where the motes hover.
std::vector<MeshObjectDesc> BuildStar() {
    constexpr double kJoint1 = 34, kJoint2 = 60, kEnd = 90;
    std::vector<MeshObjectDesc> objects;
    for (int n = 1; n <= 5; ++n) {
        const Vec3 dir = ArmDirection(n);
        const std::string s1 = "seg" + std::to_string(n) + "_1";
        const std::string s2 = "seg" + std::to_string(n) + "_2";
        const std::string s3 = "seg" + std::to_string(n) + "_3";
        MeshBuilder a(s1.c_str(), "", {0, 0, 0});
        AddSegment(a, dir, 6, kJoint1 + 1, 8, 15, 4, 3, 1, 0.35);
        objects.push_back(a.Take());
        MeshBuilder b(s2.c_str(), s1.c_str(), Scale(dir, kJoint1));
        AddSegment(b, dir, kJoint1 - 1, kJoint2 + 1, 15, 15, 3, 2.5, 1, 0.35);
        objects.push_back(b.Take());
        MeshBuilder c(s3.c_str(), s2.c_str(), Scale(dir, kJoint2));
        AddSegment(c, dir, kJoint2 - 1, kEnd - 4, 15, 2, 2.5, 1, 5, 0.35);
        objects.push_back(c.Take());
    }

    MeshBuilder hub("line01", "", {0, 0, 0});
    std::vector<std::vector<Vec3>> dome;
    const double zs[4] = {5, 1, -3, -6}, rs[4] = {11, 13, 12, 7};
    for (int i = 0; i < 4; ++i) dome.push_back(EllipseRing({0, 0, zs[i]}, {1, 0, 0}, kY, rs[i], rs[i], 10));
    hub.AddTube(dome, {0, 0, 6}, {0, 0, -10});
    objects.push_back(hub.Take());

    MeshBuilder loop("line02", "", {0, 0, 0});
    std::vector<std::vector<Vec3>> rings;
    constexpr int kAround = 30;
    for (int k = 0; k < kAround; ++k) {
        const double a = 6.283185307179586 * k / kAround;
        const Vec3 radial{std::cos(a), std::sin(a), 0};
        rings.push_back(EllipseRing(Scale(radial, 19), radial, kZ, 1.6, 1.6, 6));
    }
    loop.AddLoop(rings);
    objects.push_back(loop.Take());
    return objects;
}
