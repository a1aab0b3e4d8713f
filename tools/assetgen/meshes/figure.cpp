// The purple figure of scenes four (219, inside its mountain ring) and eight (246): torso,
// head, thighs and lower legs with feet, upper arms and forearms with hands, as smooth closed
// tubes for environment mapping, each hinged at its joint.
#include <cmath>

#include "core/fixed.h"
#include "tools/assetgen/meshes/mesh_builder.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

namespace {

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// One cross-section of a limb: distance t along its axis, the two radii, and how far its centre
// lies off the axis toward b (a chin in front of the neck, a sole below the ankle).
struct Section {
    double t, ra, rb, shift = 0;
};

// A tube along `dir` from `origin` through the given sections, elliptic in the plane of a
// (radius ra) and b (radius rb), closed by caps capStart and capEnd along the axis.
void AddLimb(MeshBuilder& m, Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, const std::vector<Section>& sections,
             double capStart, double capEnd, int around) {
    std::vector<std::vector<Vec3>> rings;
    for (const Section& s : sections)
        rings.push_back(EllipseRing(Plus(origin, Plus(Scale(dir, s.t), Scale(b, s.shift))), a, b, s.ra, s.rb, around));
    m.AddTube(rings, Plus(origin, Scale(dir, capStart)), Plus(origin, Scale(dir, capEnd)));
}

// The sections with more in between, evenly spaced where two lie more than `step` apart, for
// DarkenTube, whose pull grows as the rings close up.
std::vector<Section> Resample(const std::vector<Section>& sections, double step) {
    std::vector<Section> out{sections.front()};
    for (size_t i = 1; i < sections.size(); ++i) {
        const Section &a = sections[i - 1], &b = sections[i];
        const int pieces = std::max(1, TruncToInt32(std::ceil(std::fabs(b.t - a.t) / step - 1e-9)));
        for (int k = 1; k <= pieces; ++k) {
            const double f = static_cast<double>(k) / pieces;
            out.push_back({a.t + (b.t - a.t) * f, a.ra + (b.ra - a.ra) * f, a.rb + (b.rb - a.rb) * f,
                           a.shift + (b.shift - a.shift) * f});
        }
    }
    return out;
}

// The renderer looks the figure's one texture up by each corner's normal, the sum of the
// normals of the faces that use the vertex, weighted by their area. So a second material can
// only come from the normals: flat fans across the inside of a tube's rings, hidden in its
// solid, add a large normal along `toward` to every vertex of those rings, and the tube reads
// the part of the texture that faces turned that way read. Turned down, that is the shadowed
// underside, painted as the hair's and boots' dark. `layers` repeats each fan to pull harder.
void DarkenTube(MeshBuilder& m, int firstVertex, int firstRing, int ringCount, int around, Vec3 toward, int layers) {
    const int faceStart = m.FaceCount();
    for (int r = firstRing; r < firstRing + ringCount; ++r) {
        const int ring = firstVertex + r * around;
        Vec3 centre{0, 0, 0};
        for (int k = 0; k < around; ++k) centre = Plus(centre, m.Vertex(ring + k));
        const int c = m.AddVertex(Scale(centre, 1.0 / around));
        for (int layer = 0; layer < layers; ++layer)
            for (int k = 0; k < around; ++k) m.AddHiddenFace(ring + k, ring + (k + 1) % around, c);
    }
    m.FaceToward(faceStart, toward);
}

// The same pull for a tube lying along z (a foot), whose rings stand upright: quads between
// neighbouring rings across each level chord (the two points of a ring at one height, k and
// around / 2 - k), so they lie flat inside it. The top and bottom points have no partner.
void DarkenLyingTube(MeshBuilder& m, int firstVertex, int ringCount, int around, Vec3 toward, int layers) {
    const int faceStart = m.FaceCount();
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int k = 0; k < around; ++k) {
            const int partner = ((around / 2 - k) % around + around) % around;
            if (partner <= k) continue;
            const int a = firstVertex + r * around + k, b = firstVertex + r * around + partner;
            const int c = a + around, d = b + around;
            for (int layer = 0; layer < layers; ++layer) {
                m.AddHiddenFace(a, b, d);
                m.AddHiddenFace(a, d, c);
            }
        }
    m.FaceToward(faceStart, toward);
}

// Everything below is for the figure standing with its feet on y = 0 and the top of its head
// at y = -184, facing the viewer (-z), arms stretched out along x; its left side is +x.
// `lift` moves the whole figure down by that many units. The torso's lowest rings are wide and
// the thighs' tops slim, so the hip joints lie wholly inside the coat: where the two surfaces
// nearly touch, the depth buffer cuts a jagged seam across the hips in close-ups.
struct FigureBuilder {
    double lift;
    // The walker's arms, set for scene four's swing. Its motion turns each upper arm out and
    // back from the shoulder and bends the forearm up to 34 units (1/256 turn) above its stored
    // line; stored straight out along x, the elbows splay wide and the forearms rise to the
    // shoulders, crossing the face as the low camera sees it at mid-scene. The elbow joint may
    // lie anywhere on the forearm's hinge axis (z through its pivot), so it sits elbowForward
    // toward the viewer, which brings the swung elbow in to the waist; the forearm is stored
    // turned forearmForward toward the viewer and forearmDown below the upper arm's line.
    // The hopper's arms are stored straight out along x, as scene eight's moves expect them.
    double elbowForward, forearmForward, forearmDown;

    Vec3 P(double x, double y, double z) const { return {x, y + lift, z}; }

    MeshObjectDesc Torso(const char* parent) const {
        // The figure sways and somersaults about its pelvis.
        MeshBuilder m("torso", parent, P(0, -94, 0));
        // Neck base, sloping shoulders, chest, waist, hips and crotch; x half widths, z half
        // depths, the chest a little forward of the back.
        // Dressed in a travelling coat: a stand-up collar round the neck, a belt at the waist
        // and skirts that flare over the hips to a hem at mid-thigh, which also hides where the
        // thighs meet the body.
        const std::vector<Section> rings{{-158, 6.5, 6, 0.5},   {-155, 7.5, 7, 0.5},   {-152, 11.5, 7.5, 0.5},
                                         {-148, 19, 9.5, 0},    {-143, 22.5, 11, -0.5}, {-136, 21.5, 12, -1},
                                         {-126, 18.5, 11.5, -0.5}, {-116, 15.5, 10, 0}, {-113, 16.5, 10.8, 0},
                                         // Below the belt wide enough to hold the thighs (centred 9
                                         // off the middle) with a margin all round.
                                         {-110, 16.5, 10.8, 0}, {-107, 15.5, 10, 0},   {-96, 20, 12.5, 0},
                                         {-86, 22, 14, 0},  {-78, 23, 14.5, 0},    {-77, 22.6, 14.2, 0},
                                         // The hem turns up inside the skirts, so from below the coat
                                         // is hollow and dark instead of a lit lid.
                                         {-78.5, 20, 12.2, 0},  {-79.5, 15, 9, 0}};
        AddLimb(m, P(0, 0, 0), kY, kX, kZ, rings, -159, -80, 14);
        // The coat's buttoned front: a narrow ridge just proud of the surface from the collar
        // to the hem, passing under the belt, so the coat has an opening and reads as cloth.
        std::vector<Section> front;
        for (const Section& r : rings) {
            if (r.t >= -148 && r.t != -143 && r.t != -113 && r.t != -110)
                front.push_back({r.t, 1.2, 0.8, r.shift - 0.974 * r.rb + 0.3});
            if (r.t == -78) break;  // the hem
        }
        AddLimb(m, P(0, 0, 0), kY, kX, kZ, front, -149, -78.3, 4);
        return m.Take();
    }

    MeshObjectDesc Head() const {
        // The head nods and turns about the base of the neck.
        MeshBuilder m("head", "torso", P(0, -150, 0));
        // The neck, from inside the shoulders up into the skull, leaning a little forward.
        AddLimb(m, P(0, 0, 0), kY, kX, kZ, {{-149, 4.6, 4.8, 0.5}, {-156, 4.2, 4.4, 0}, {-163, 4.4, 4.6, -0.5}}, -147,
                -165, 6);
        // The skull from crown to chin, 20 wide and 24 deep, set high on the neck so the neck shows
        // above the near shoulder from the walker's low camera: the back of the head bulges
        // behind the neck, the jaw narrows and the chin juts toward the viewer (-z).
        // The crown lies under the hood, so the skull starts at the brow.
        AddLimb(m, P(0, 0, 0), kY, kX, kZ,
                {{-180.5, 9.4, 11, 0.7}, {-178.5, 9.8, 11.6, 0.5}, {-174, 10, 12, 0}, {-170, 9.4, 11.2, -1},
                 {-166.5, 8.4, 10, -2}, {-163.5, 6.8, 8, -3}, {-161.5, 4.6, 5.4, -4}},
                -183, -160.5, 14);
        // A traveller's hood over the crown, the ears and the back of the neck down onto the
        // shoulders, its crown leaning back; its opening frames the face, which sits in its
        // shadow, only the nose and chin standing out.
        AddLimb(m, P(0, 0, 0), kY, kX, kZ,
                {{-185.8, 5, 6, 4}, {-184.2, 9.5, 11, 3}, {-181.5, 12, 13.4, 2.6}, {-178, 12.8, 14.2, 2.4},
                 {-173, 12.6, 13.8, 3}, {-166, 11.6, 12.4, 4}, {-159.5, 12.4, 12.6, 4.6}},
                -187, -158.5, 12);
        AddLimb(m, P(0, -174.5, -10.5), Normalize({0, 0.35, -1}), kX, Cross(Normalize({0, 0.35, -1}), kX),
                {{0, 1.7, 1.5}, {2.5, 1.5, 1.3}, {4, 0.9, 0.8}}, -0.5, 4.6, 6);
        return m.Take();
    }

    static constexpr int kAround = 10;  // points round a leg

    // side = +1 for the left leg (+x), -1 for the right.
    MeshObjectDesc Thigh(const char* name, double side) const {
        MeshBuilder m(name, "torso", P(9 * side, -92, 0));
        // The top section narrows so its cap stays inside the torso.
        // Trousers a shade darker than the coat: every ring from the hip down pulled a little
        // toward the texture's shadowed side.
        const Section top{-99, 6.5, 7};
        const std::vector<Section> rings = Resample({top, {-90, 8.5, 9}, {-72, 7, 7.5}, {-54, 5.5, 6}}, 4);
        AddLimb(m, P(9 * side, 0, 0), kY, kX, kZ, rings, -100, -47, kAround);
        DarkenTube(m, 0, 1, static_cast<int>(rings.size()) - 1, kAround, kY, 1);
        return m.Take();
    }

    MeshObjectDesc Shin(const char* name, const char* parent, double side) const {
        MeshBuilder m(name, parent, P(9 * side, -50, 0));  // the knee
        // Trousers to the knee and down the shin, tucked into a dark boot whose turned-down top
        // stands out as a ledge; fewer points round than the thigh, so the boot's stronger
        // pull fits the object.
        constexpr int kShinAround = 8;
        const std::vector<Section> trousers = Resample({{-54, 5.5, 6}, {-42, 5.5, 6.5, 0.5}, {-25.5, 4.2, 4.7}}, 6);
        const std::vector<Section> boot = Resample({{-25, 5.4, 5.9}, {-21, 5.2, 5.6}, {-8, 4.3, 4.7}}, 4);
        std::vector<Section> rings = trousers;
        rings.insert(rings.end(), boot.begin(), boot.end());
        AddLimb(m, P(9 * side, 0, 0), kY, kX, kZ, rings, -56, -4, kShinAround);
        const int trouserRings = static_cast<int>(trousers.size());
        DarkenTube(m, 0, 0, trouserRings, kShinAround, kY, 1);
        DarkenTube(m, 0, trouserRings, static_cast<int>(boot.size()), kShinAround, kY, 2);
        // The foot, a shoe from heel to toe along -z, its sole on the ground, as dark as the boot:
        // ten points round, so every one has a partner at its height and none, not even the
        // sole's, catches a rim.
        constexpr int kFootAround = 10;
        const int foot = m.VertexCount();
        AddLimb(m, P(9 * side, 0, 0), Scale(kZ, -1), kX, kY,
                {{-4, 3.4, 3.3, -3.3}, {0, 4, 3.7, -3.6}, {6, 4.4, 3, -2.9}, {11, 4.2, 2.2, -2.2}, {14, 3.4, 1.6, -1.7}},
                -5.5, 15.5, kFootAround);
        DarkenLyingTube(m, foot, 5, kFootAround, kY, 2);
        return m.Take();
    }

    // The upper arm, out from the shoulder to the elbow, with a rounded shoulder.
    MeshObjectDesc UpperArm(const char* name, double side) const {
        const Vec3 shoulder = P(21 * side, -142, 0), elbow = P(50 * side, -142, -elbowForward);
        MeshBuilder m(name, "torso", shoulder);
        const Vec3 dir = Normalize(Minus(elbow, shoulder));
        const double len = Length(Minus(elbow, shoulder));
        AddLimb(m, shoulder, dir, kY, Scale(Cross(dir, kY), side),
                {{-6, 6.4, 6.6}, {-2, 6.9, 7}, {5, 6, 6}, {len * 0.6, 4.8, 5}, {len, 4.2, 4.4}}, -9, len + 4, 10);
        return m.Take();
    }

    // The forearm with its hand, hinged at the elbow and set as above; a loose fist with its
    // thumb toward the viewer.
    MeshObjectDesc Forearm(const char* name, const char* parent, double side) const {
        const Vec3 elbow = P(50 * side, -142, 0);
        MeshBuilder m(name, parent, elbow);
        const Vec3 dir = Scale(kX, side);
        // The coat's sleeve ends in a turned-back cuff above the wrist.
        AddLimb(m, P(0, -142, 0), dir, kY, kZ, {{48, 4.3, 4.5}, {60, 4.2, 4.4}, {66, 4.9, 5.1}, {70, 4.9, 5.1}, {71.5, 2.6, 2.9}},
                45, 72, 10);
        // The hand: a flat palm, four fingers curling a little and the thumb toward the viewer,
        // built life size and then enlarged a third about the wrist, so it reads at the size the
        // scenes show it.
        const int hand = m.VertexCount();
        AddLimb(m, P(0, -142, 0), dir, kY, kZ, {{71, 2.3, 2.8}, {74, 2.0, 3.6}, {79, 2.1, 4.2}, {81.5, 1.8, 3.9}}, 70, 82.5,
                10);
        for (int f = 0; f < 4; ++f) {
            const double z = -2.9 + 1.95 * f, len = f == 0 || f == 3 ? 6.2 : 7.4;
            const Vec3 finger = Normalize({side, 0.15, 0});
            AddLimb(m, P(81.5 * side, -142, z), finger, kY, Cross(finger, kY), {{0, 1.0, 0.95}, {len * 0.6, 0.95, 0.9}, {len, 0.8, 0.75}},
                    -0.5, len + 0.6, 6);
        }
        const Vec3 thumb = Normalize({side * 0.5, 0.3, -0.8});
        const Vec3 across = Normalize(Cross(thumb, kY));
        AddLimb(m, P(76 * side, -141, -3), thumb, across, Cross(thumb, across), {{0, 1.8, 1.8}, {5, 1.5, 1.5}}, -1,
                6.5, 6);
        const Vec3 wrist = P(71 * side, -142, 0);
        m.MoveVertices(hand, [&](Vec3 p) { return Plus(wrist, Scale(Minus(p, wrist), 1.35)); });
        m.MoveVertices(0, [&](Vec3 p) {
            return Plus(EngineRotate(p, elbow, 0, -side * forearmForward, side * forearmDown), {0, 0, -elbowForward});
        });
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
    FigureBuilder{20, 12, 20, 20}.Append(objects, "skyline");  // feet near y = 20, below the ring's ground
    return objects;
}

std::vector<MeshObjectDesc> BuildHopper() {
    std::vector<MeshObjectDesc> objects;
    FigureBuilder{0, 0, 0, 0}.Append(objects, "");
    return objects;
}
