// The purple figure of scenes four (219, inside its mountain ring) and eight (246): torso,
// head, thighs and lower legs with feet, upper arms and forearms with hands, as smooth closed
// tubes for environment mapping, each hinged at its joint.
#include <cmath>

#include "tools/assetgen/meshes/mesh_builder.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

namespace {

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// One cross-section of a limb: distance t along its axis and the two radii.
struct Section {
    double t, ra, rb;
};

// A tube along `dir` from `origin` through the given sections, elliptic in the plane of a
// (radius ra) and b (radius rb), closed by caps capStart and capEnd along the axis.
void AddLimb(MeshBuilder& m, Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, const std::vector<Section>& sections,
             double capStart, double capEnd, int around) {
    std::vector<std::vector<Vec3>> rings;
    for (const Section& s : sections)
        rings.push_back(EllipseRing(Plus(origin, Scale(dir, s.t)), a, b, s.ra, s.rb, around));
    m.AddTube(rings, Plus(origin, Scale(dir, capStart)), Plus(origin, Scale(dir, capEnd)));
}

// Everything below is for the figure standing with its feet on y = 0 and the top of its head
// at y = -184, facing the viewer (-z), arms stretched out along x; its left side is +x.
// `lift` moves the whole figure down by that many units. `coveredHips` widens the torso's
// lowest rings and slims the thighs' tops so the hip joints lie wholly inside the torso: where
// the two surfaces nearly touch, the depth buffer cuts a jagged seam across the hips in close-ups.
struct FigureBuilder {
    double lift;
    bool coveredHips;

    Vec3 P(double x, double y, double z) const { return {x, y + lift, z}; }

    MeshObjectDesc Torso(const char* parent) const {
        // The figure sways and somersaults about its pelvis.
        MeshBuilder m("torso", parent, P(0, -94, 0));
        // Neck base, shoulders, chest, waist, hips and crotch; x half widths, z half depths.
        std::vector<Section> rings{{-153, 6, 5},   {-149, 15, 8}, {-144, 21, 10},
                                   {-136, 21, 11}, {-126, 19, 11}, {-116, 15, 9.5},
                                   {-104, 16, 9.5}, {-94, 17, 10}, {-86, 12, 8.5}};
        if (coveredHips) {
            // Wide enough to hold the thighs (centred 9 off the middle) with a margin all round.
            rings[7] = {-94, 19.5, 12};
            rings[8] = {-86, 18, 12};
        }
        AddLimb(m, P(0, 0, 0), kY, kX, kZ, rings, -155, -81, 14);
        return m.Take();
    }

    MeshObjectDesc Head() const {
        // The head nods and turns about the base of the neck.
        MeshBuilder m("head", "torso", P(0, -150, 0));
        // Skull: an ellipsoid 20 wide, 28 high and 23 deep, its top at -184; chin forward.
        const double cy = -170, ry = 14;
        std::vector<Section> skull;
        for (int i = 1; i < 10; ++i) {
            const double a = 3.141592653589793 * i / 10;
            skull.push_back({cy - ry * std::cos(a), 10 * std::sin(a), 11.5 * std::sin(a)});
        }
        AddLimb(m, P(0, 0, -1), kY, kX, kZ, skull, cy - ry, cy + ry, 12);
        AddLimb(m, P(0, 0, 0.5), kY, kX, kZ, {{-162, 4.5, 4.5}, {-148, 5, 5}}, -163, -146, 8);
        return m.Take();
    }

    // side = +1 for the left leg (+x), -1 for the right.
    MeshObjectDesc Thigh(const char* name, double side) const {
        MeshBuilder m(name, "torso", P(9 * side, -92, 0));
        // With covered hips the top section narrows so its cap stays inside the torso.
        const Section top = coveredHips ? Section{-99, 6.5, 7} : Section{-99, 8, 8.5};
        AddLimb(m, P(9 * side, 0, 0), kY, kX, kZ, {top, {-90, 8.5, 9}, {-72, 7, 7.5}, {-54, 5.5, 6}}, -100, -47,
                10);
        return m.Take();
    }

    MeshObjectDesc Shin(const char* name, const char* parent, double side) const {
        MeshBuilder m(name, parent, P(9 * side, -50, 0));  // the knee
        AddLimb(m, P(9 * side, 0, 0), kY, kX, kZ,
                {{-54, 5.5, 6}, {-42, 5.5, 6.5}, {-24, 4, 4.5}, {-8, 3, 3.5}}, -56, -4, 10);
        // The foot reaches forward from the ankle.
        m.AddBox(P(9 * side - 4, -7, -15), P(9 * side + 4, 0, 4));
        return m.Take();
    }

    // The upper arm, out along x from the shoulder to the elbow.
    MeshObjectDesc UpperArm(const char* name, double side) const {
        MeshBuilder m(name, "torso", P(21 * side, -142, 0));
        const Vec3 dir = Scale(kX, side);
        AddLimb(m, P(0, -142, 0), dir, kY, kZ, {{16, 6.5, 6.5}, {24, 6, 6}, {38, 4.8, 5}, {50, 4.2, 4.4}}, 13,
                54, 10);
        return m.Take();
    }

    // The forearm with its hand, hinged at the elbow; the hand is flat with its palm down.
    MeshObjectDesc Forearm(const char* name, const char* parent, double side) const {
        MeshBuilder m(name, parent, P(50 * side, -142, 0));
        const Vec3 dir = Scale(kX, side);
        AddLimb(m, P(0, -142, 0), dir, kY, kZ, {{48, 4.3, 4.5}, {60, 4, 4.2}, {75, 3, 3.2}}, 45, 78, 10);
        AddLimb(m, P(0, -142, 0), dir, kY, kZ, {{75, 2, 3.4}, {82, 2.3, 4.6}, {89, 1.8, 3.8}}, 73, 93, 8);
        return m.Take();
    }

    // The figure's nine objects in record order; `root` is the torso's parent ("" for none).
    void Append(std::vector<MeshObjectDesc>& out, const char* root) const {
        out.push_back(Torso(root));
        out.push_back(Thigh("left leg", 1));
        out.push_back(Shin("left bottom leg", "left leg", 1));
        out.push_back(Thigh("right leg", -1));
        out.push_back(Shin("right bottom leg", "right leg", -1));
        out.push_back(Head());
        out.push_back(UpperArm("right arm", -1));
        out.push_back(Forearm("right hand", "right arm", -1));
        out.push_back(UpperArm("left arm", 1));
        out.push_back(Forearm("left hand", "left arm", 1));
    }
};

// The mountain ring of scene four: radius 1280 about the y axis, from the ground (y = 0) up
// to -1278, seen from inside, so its faces turn toward the axis. The panorama wraps once
// around (u 0 ... 256, the scene stretches it to the picture's 1024 columns), its seam behind
// the viewer at the start; 128 segments keep the affine texturing of each face straight.
MeshObjectDesc Skyline() {
    constexpr int kSegments = 128;
    constexpr double kRadius = 1280, kTop = -1278;
    MeshBuilder m("skyline", "", {0, 0, 0});
    for (int k = 0; k <= kSegments; ++k) {
        // Angle from the far side (+z) toward +x, starting behind the viewer.
        const double a = 3.141592653589793 + 6.283185307179586 * k / kSegments;
        const double x = kRadius * std::sin(a), z = kRadius * std::cos(a);
        const double u = 256.0 * k / kSegments;
        m.AddVertex({x, kTop, z});
        m.AddVertex({x, 0, z});
        m.AddTexVertex(u, kTexTop);
        m.AddTexVertex(u, kTexBottom);
    }
    for (int k = 0; k < kSegments; ++k) {
        const int t0 = 2 * k, b0 = 2 * k + 1, t1 = 2 * k + 2, b1 = 2 * k + 3;
        const int face = m.FaceCount();
        m.AddFace(t0, t1, b1, t0, t1, b1);
        m.AddFace(t0, b1, b0, t0, b1, b0);
        // Inward: toward the axis at this segment's middle.
        const double a = 3.141592653589793 + 6.283185307179586 * (k + 0.5) / kSegments;
        m.FaceToward(face, {-std::sin(a), 0, -std::cos(a)});
    }
    return m.Take();
}

}  // namespace

std::vector<MeshObjectDesc> BuildSkylineWalker() {
    std::vector<MeshObjectDesc> objects;
    objects.push_back(Skyline());
    FigureBuilder{20, false}.Append(objects, "skyline");  // feet near y = 20, below the ring's ground
    return objects;
}

std::vector<MeshObjectDesc> BuildHopper() {
    std::vector<MeshObjectDesc> objects;
    FigureBuilder{0, true}.Append(objects, "");
    return objects;
}
