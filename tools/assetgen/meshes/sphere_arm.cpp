// Scene seven's environment-mapped sphere (238) and the jointed arm with its screen (239).
#include <cmath>

#include "tools/assetgen/meshes/mesh_builder.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
}  // namespace

// A sphere of radius 40 inside the rings of glow points (radius 60): 20 meridians and 9
// parallels, 9 * 20 + 2 = 182 shared vertices (smooth normals for the environment map) and
// 2 * 20 * 9 = 360 faces, turned outward for culling.
std::vector<MeshObjectDesc> BuildSphere() {
    constexpr double kRadius = 40;
    constexpr int kMeridians = 20, kParallels = 9;
    MeshBuilder m("sphere01", "", {0, 0, 0});
    std::vector<std::vector<Vec3>> rings;
    for (int j = 1; j <= kParallels; ++j) {
        const double polar = kPi * j / (kParallels + 1);
        rings.push_back(EllipseRing({0, -kRadius * std::cos(polar), 0}, kX, kZ, kRadius * std::sin(polar),
                                    kRadius * std::sin(polar), kMeridians));
    }
    m.AddTube(rings, {0, -kRadius, 0}, {0, kRadius, 0});
    return {m.Take()};
}

namespace {

// The arm is designed in its unfolded pose (the rotations the scene reaches at 199 s: "frame"
// 0, "lower arm" 16 about x, "upper arm" 64 about x and 24 about y), relative to the shoulder,
// with y down and the viewer at -z; the stored pose is that pose turned back. At the unfolded
// pose and the arm's resting screen offsets the shoulder sits just above the picture at column
// 106 and the screen hangs left of the centre, about 120 pixels square.
constexpr double kLowerTurn = 16, kUpperTurnX = 64, kUpperTurnY = 24;
const Vec3 kShoulder{0, 0, 0};
const Vec3 kElbow{8, 92, 24};
const Vec3 kWrist{44, 150, -12};

// Unfolded-pose point of the upper arm -> stored point.
Vec3 StoreUpper(Vec3 p) { return EngineUnrotate(p, kShoulder, kUpperTurnX, kUpperTurnY, 0); }
// Unfolded-pose point of the lower arm, frame or screen -> stored point.
Vec3 StoreLower(Vec3 p) {
    return EngineUnrotate(StoreUpper(p), StoreUpper(kElbow), kLowerTurn, 0, 0);
}

// A round tube from a to b of radius ra at a and rb at b, rounded ends.
void AddRod(MeshBuilder& m, Vec3 a, Vec3 b, double ra, double rb) {
    const Vec3 dir = Normalize(Minus(b, a));
    const Vec3 s = Normalize(Cross(dir, std::fabs(dir.y) < 0.9 ? kY : kX));
    const Vec3 t = Cross(dir, s);
    const double len = Length(Minus(b, a));
    std::vector<std::vector<Vec3>> rings;
    const double ts[4] = {0.0, 0.15, 0.85, 1.0};
    const double squeeze[4] = {0.7, 1.0, 1.0, 0.7};
    for (int i = 0; i < 4; ++i) {
        const double r = (ra + (rb - ra) * ts[i]) * squeeze[i];
        rings.push_back(EllipseRing(Plus(a, Scale(dir, len * ts[i])), s, t, r, r, 10));
    }
    m.AddTube(rings, Minus(a, Scale(dir, ra * 0.5)), Plus(b, Scale(dir, rb * 0.5)));
}

// A joint: a short fat cylinder across the arm, axis along `axis`.
void AddHub(MeshBuilder& m, Vec3 centre, Vec3 axis, double radius, double halfWidth) {
    const Vec3 s = Normalize(Cross(axis, std::fabs(axis.y) < 0.9 ? kY : kX));
    const Vec3 t = Cross(axis, s);
    std::vector<std::vector<Vec3>> rings;
    const double along[4] = {-halfWidth, -halfWidth * 0.8, halfWidth * 0.8, halfWidth};
    const double r[4] = {radius * 0.8, radius, radius, radius * 0.8};
    for (int i = 0; i < 4; ++i) rings.push_back(EllipseRing(Plus(centre, Scale(axis, along[i])), s, t, r[i], r[i], 12));
    m.AddTube(rings, Minus(centre, Scale(axis, halfWidth)), Plus(centre, Scale(axis, halfWidth)));
}

// Two beams from a to b, one each side of the hub axis x at +-spread, radius ra to rb.
void AddTwinBeams(MeshBuilder& m, Vec3 a, Vec3 b, double spread, double ra, double rb) {
    for (double side : {-spread, spread}) AddRod(m, Plus(a, Scale(kX, side)), Plus(b, Scale(kX, side)), ra, rb);
}

// A hydraulic ram between the beams, `out` units toward the viewer (-z): a cylinder over the
// first 55 % of the segment, a thinner piston rod on to its far end.
void AddRam(MeshBuilder& m, Vec3 a, Vec3 b, double out, double cylinder, double rod) {
    const Vec3 along = Minus(b, a);
    const Vec3 base = Plus(a, Plus(Scale(along, 0.12), {0, 0, -out}));
    const Vec3 mid = Plus(a, Plus(Scale(along, 0.6), {0, 0, -out * 0.7}));
    const Vec3 end = Plus(a, Plus(Scale(along, 0.9), {0, 0, -out * 0.35}));
    AddRod(m, base, mid, cylinder, cylinder * 0.9);
    AddRod(m, Minus(mid, Scale(along, 0.05)), end, rod, rod);
}

// The screen's own frame in the unfolded pose: centre, right, down and out-of-screen (toward
// the viewer) unit vectors. It faces the viewer, turned a little toward the picture's centre.
struct ScreenFrame {
    Vec3 centre, right, down, out;
    Vec3 At(double x, double y, double z) const {  // z > 0 is toward the viewer
        return Plus(centre, Plus(Scale(right, x), Plus(Scale(down, y), Scale(out, z))));
    }
};

ScreenFrame UnfoldedScreen() {
    const double turn = 0.3;  // radians about the vertical: the right edge a little farther
    ScreenFrame f;
    f.centre = {52, 236, -14};
    f.right = {std::cos(turn), 0, std::sin(turn)};
    f.down = kY;
    f.out = Cross(f.down, f.right);  // right x down would point away; down x right faces the viewer
    return f;
}

constexpr double kHalf = 60;  // half edge of the picture on the screen

}  // namespace

std::vector<MeshObjectDesc> BuildArm() {
    std::vector<MeshObjectDesc> objects;
    const ScreenFrame sf = UnfoldedScreen();

    // Built like a machine, not a stick: a shoulder mount, twin side beams on each segment
    // riding on wide hubs (the elbow's with axle caps; an object holds at most 289 vertices), and a hydraulic ram (a fat cylinder and a bright thinner
    // rod) between the beams on the viewer's side, so the joints and the working parts read.
    MeshBuilder upper("upper arm", "", kShoulder);
    int start = upper.VertexCount();
    AddHub(upper, kShoulder, kX, 15, 15);
    AddRod(upper, Plus(kShoulder, {0, -26, 6}), Plus(kShoulder, {0, -2, 0}), 9, 11);  // the mount above
    AddTwinBeams(upper, kShoulder, kElbow, 9, 5, 4);
    AddRam(upper, kShoulder, kElbow, 10, 5.5, 2.5);
    upper.MoveVertices(start, StoreUpper);
    objects.push_back(upper.Take());

    MeshBuilder lower("lower arm", "upper arm", StoreUpper(kElbow));
    start = lower.VertexCount();
    AddHub(lower, kElbow, kX, 11, 13);
    AddHub(lower, kElbow, kX, 6, 16);
    AddTwinBeams(lower, kElbow, kWrist, 7, 4.5, 3.2);
    AddRam(lower, kElbow, kWrist, 8, 4.5, 2);
    lower.MoveVertices(start, StoreLower);
    objects.push_back(lower.Take());

    // The frame: a wrist joint, a stem down to the top bar, four bars round the picture and a
    // thin back plate, so the screen reads as a solid slab from every side.
    MeshBuilder frame("frame", "lower arm", StoreLower(kWrist));
    start = frame.VertexCount();
    AddHub(frame, kWrist, sf.right, 8, 8);
    const Vec3 stemEnd = sf.At(0, -kHalf - 6, -3);
    AddRod(frame, kWrist, stemEnd, 4, 5);
    const double b = 6, depth = 5;  // bar width and depth
    const Vec3 lo[5] = {{-kHalf - b, -kHalf - b, -depth}, {-kHalf - b, kHalf, -depth}, {-kHalf - b, -kHalf, -depth},
                        {kHalf, -kHalf, -depth}, {-kHalf, -kHalf, -depth - 1}};
    const Vec3 hi[5] = {{kHalf + b, -kHalf, 1.5}, {kHalf + b, kHalf + b, 1.5}, {-kHalf, kHalf, 1.5},
                        {kHalf + b, kHalf, 1.5}, {kHalf, kHalf, -depth + 1}};
    for (int i = 0; i < 5; ++i) {
        const int v = frame.VertexCount();
        frame.AddBox(lo[i], hi[i]);
        frame.MoveVertices(v, [&](Vec3 p) { return sf.At(p.x, p.y, p.z); });
        frame.TurnOutward(frame.FaceCount() - 12);  // the screen's axes are a mirrored basis
    }
    frame.MoveVertices(start, StoreLower);
    objects.push_back(frame.Take());

    // The screen: a 3 x 3 grid bulging a little toward the viewer in its middle, carrying the
    // whole live picture upright. Its lower row of faces has texture vertices of its own, as
    // the screen's records always had: 9 vertices, 8 faces, 15 texture vertices.
    MeshBuilder screen("display", "frame", StoreLower(sf.centre));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const double bulge = (i == 1 && j == 1) ? 3 : (i == 1 || j == 1) ? 1.5 : 0;
            screen.AddVertex(sf.At(kHalf * (i - 1), kHalf * (j - 1), bulge));
            screen.AddTexVertex(128.0 * i, kTexTop + 128.0 * j);
        }
    for (int j = 1; j < 3; ++j)
        for (int i = 0; i < 3; ++i) screen.AddTexVertex(128.0 * i, kTexTop + 128.0 * j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int a = 3 * j + i, bb = a + 1, c = a + 4, d = a + 3;
            // Texture vertices: the grid's own for the top row, the copies for the bottom row.
            const int ta = j == 0 ? a : a + 6, tb = ta + 1, tc = ta + 4, td = ta + 3;
            screen.AddFace(a, bb, c, ta, tb, tc);
            screen.AddFace(a, c, d, ta, tc, td);
        }
    screen.FaceToward(0, sf.out);
    screen.MoveVertices(0, StoreLower);
    objects.push_back(screen.Take());
    return objects;
}
