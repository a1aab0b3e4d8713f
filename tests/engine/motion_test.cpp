// Per-frame pose: rest reset, rotation order and angle unit, hierarchy, translations, depths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/trig.h"
#include "tests/engine/scene_test_util.h"

namespace {

// One scene with a single triangle (0,1,0), (1,0,0), (0,0,2) and its pivot at the origin.
struct MotionTest : ::testing::Test {
    // Members are built in declaration order, and obj's initialiser calls scene.AddObject, so
    // scene must stay declared above obj.
    ScreenTarget target;
    Scene scene;
    SceneObject* obj = scene.AddObject(MakeMesh("tri", {{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}, {{0, 1, 2}}));
    // Begins a frame so that pos holds the rest coordinates before a test reads them. A test that
    // changes pivot.base afterwards has to call BeginFrame again, because rotation works on pos
    // and not on base.
    void SetUp() override { scene.BeginFrame(); }
    // Reads the posed coordinates, not the rest ones in base. The result is a reference into the
    // live vertex, so a later rotation changes what it shows. The index is not checked.
    const Vec3& Pos(int i) const { return obj->vertices[i].pos; }
};

// Angles are in engine units, 64 to a quarter turn. The point in is the rest place of a lone
// vertex, and out is where one RotateObject call must put it.
struct RotationCase {
    double ax, ay, az;
    Vec3 in, out;
};

class RotationTable : public ::testing::TestWithParam<RotationCase> {};

// Each case builds a mesh of one vertex and no faces. The raw pointer is taken before the move
// because oOwned is empty afterwards and the scene owns the object. EXPECT_DOUBLE_EQ allows only a
// few units in the last place, so the tiny cosine must match and cannot pass as zero.
TEST_P(RotationTable, TurnsXThenYThenZWithTheEngineAngle) {
    const RotationCase c = GetParam();
    auto oOwned = MakeMesh("p", {c.in}, {});
    SceneObject* o = oOwned.get();
    Scene scene;
    scene.AddObject(std::move(oOwned));
    scene.BeginFrame();
    o->RotateObject(c.ax, c.ay, c.az);
    EXPECT_DOUBLE_EQ(o->vertices[0].pos.x, c.out.x);
    EXPECT_DOUBLE_EQ(o->vertices[0].pos.y, c.out.y);
    EXPECT_DOUBLE_EQ(o->vertices[0].pos.z, c.out.z);
}

// 64 units are 1.5707963 rad, a hair short of a quarter turn: cos is 2.6794896585e-8.
constexpr double kCos64 = 2.6794896585028633e-08;
// Not exactly 1: the sine is about 1 - c * c / 2, and with c near 2.68e-8 that takes off some
// 3.6e-16, more than the spacing of doubles just below 1.
constexpr double kSin64 = 0.99999999999999967;

// The single-axis rows fix the direction of each turn; the y row, for instance, takes +x towards
// +z. The -64 row checks that a negative angle flips only the sine. In the last row 256 units come
// to 6.2831852 rad, slightly less than a full turn, so the expected values are computed with Cos
// and Sin instead of being written as 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Quarter, RotationTable,
    ::testing::Values(RotationCase{64, 0, 0, {0, 1, 0}, {0, kCos64, kSin64}},
                      RotationCase{0, 64, 0, {1, 0, 0}, {kCos64, 0, kSin64}},
                      RotationCase{0, 0, 64, {1, 0, 0}, {kCos64, kSin64, 0}},
                      // x first: (0,1,0) -> (0,c,s); then y turns z into -x; then z.
                      RotationCase{64, 64, 0, {0, 1, 0}, {-kSin64 * kSin64, kCos64, kCos64 * kSin64}},
                      RotationCase{-64, 0, 0, {0, 1, 0}, {0, kCos64, -kSin64}},
                      RotationCase{256, 0, 0, {0, 1, 0}, {0, Cos(256 * 0.0245436921875),
                                                          Sin(256 * 0.0245436921875)}}));

// The vertex lies at (1,0) from the pivot, and a quarter turn makes that (0,1), giving (1,2). The
// pivot is compared exactly, since its own rotation must not touch it at all.
TEST(Motion, RotatesAboutTheOwnPivotAndLeavesItInPlace) {
    auto oOwned = MakeMesh("p", {{2, 1, 0}}, {});
    SceneObject* o = oOwned.get();
    o->pivot.base = {1, 1, 0};
    Scene scene;
    scene.AddObject(std::move(oOwned));
    scene.BeginFrame();
    o->RotateObject(0, 0, 64);
    EXPECT_NEAR(o->vertices[0].pos.x, 1.0, 1e-7);
    EXPECT_NEAR(o->vertices[0].pos.y, 2.0, 1e-7);
    EXPECT_EQ(o->pivot.pos.x, 1.0);
    EXPECT_EQ(o->pivot.pos.y, 1.0);
}

TEST_F(MotionTest, ZeroRotationKeepsCoordinatesAndRecomputesDepth) {
    // A stale value that must be overwritten, so a rotation that skipped the depth because the
    // angles are zero would fail.
    obj->faces[0].depth = 123.0;
    obj->position = {0, 0, 5};
    obj->RotateObject(0, 0, 0);
    EXPECT_EQ(Pos(0).y, 1.0);
    EXPECT_EQ(Pos(2).z, 2.0);
    // (0 + 5 + 0 + 5 + 2 + 5) * 0.3333333333333333
    EXPECT_EQ(obj->faces[0].depth, 17.0 * 0.3333333333333333);
    EXPECT_EQ(obj->position.z, 5.0);
}

// Were the offset counted, the depth would be (2 + 300) / 3, about 100.7, instead of two thirds.
TEST_F(MotionTest, DepthIgnoresTheOffset) {
    obj->SetOffset(0, 0, 100);
    obj->RotateObject(0, 0, 0);
    EXPECT_EQ(obj->faces[0].depth, 2.0 * 0.3333333333333333);
}

TEST_F(MotionTest, RotationTurnsThePositionAboutTheOrigin) {
    // A pivot far from the origin makes the two possible centres distinguishable: turning the
    // position (0,1,0) about (7,7,7) would give roughly (0,14,1) instead of about (0,0,1).
    obj->pivot.base = {7, 7, 7};
    scene.BeginFrame();
    obj->SetPosition(0, 1, 0);
    obj->RotateObject(64, 0, 0);
    EXPECT_DOUBLE_EQ(obj->position.y, kCos64);
    EXPECT_DOUBLE_EQ(obj->position.z, kSin64);
}

// The x results depend on the cosine, which leaves an error of a few 1e-8, hence the 1e-7
// tolerance; the y results depend on the sine and can be held to 1e-12. The last check shows that
// only pos was turned: base has to survive, as BeginFrame restores the pose from it.
TEST(Motion, AnExplicitPivotRecordIsTheCentreAndTurnsTheOwnPivotToo) {
    auto oOwned = MakeMesh("p", {{3, 1, 0}}, {});
    SceneObject* o = oOwned.get();
    o->pivot.base = {2, 1, 0};
    Scene scene;
    scene.AddObject(std::move(oOwned));
    scene.BeginFrame();
    Vertex centre{};
    centre.base = {100, 100, 100};  // only the pos triple counts
    centre.pos = {1, 1, 0};
    o->RotateObject(0, 0, 64, centre);
    EXPECT_NEAR(o->vertices[0].pos.x, 1.0, 1e-7);  // (3,1) about (1,1): to about (1,3)
    EXPECT_NEAR(o->vertices[0].pos.y, 3.0, 1e-12);
    EXPECT_NEAR(o->pivot.pos.x, 1.0, 1e-7);        // (2,1) about (1,1): to about (1,2)
    EXPECT_NEAR(o->pivot.pos.y, 2.0, 1e-12);
    EXPECT_EQ(o->pivot.base.x, 2.0);
}

TEST(Motion, ParentCarriesChildrenAboutItsPivotAndTheirPivotsMove) {
    Scene scene;
    auto parentOwned = MakeMesh("arm", {{0, 0, 0}}, {});
    SceneObject* parent = parentOwned.get();
    auto childOwned = MakeMesh("hand", {{2, 0, 0}}, {});
    SceneObject* child = childOwned.get();
    child->pivot.base = {2, 0, 0};
    scene.AddObject(std::move(parentOwned));
    scene.AddObject(std::move(childOwned));
    parent->AttachChild(child);
    scene.BeginFrame();
    parent->RotateObject(0, 0, 64);  // child turns a quarter about (0,0,0): to about (0,2,0)
    EXPECT_NEAR(child->vertices[0].pos.x, 0.0, 1e-7);
    EXPECT_NEAR(child->vertices[0].pos.y, 2.0, 1e-12);
    EXPECT_NEAR(child->pivot.pos.y, 2.0, 1e-12);
    EXPECT_EQ(parent->pivot.pos.x, 0.0);  // the parent's own pivot stays
    // A later rotation of the child turns it about its moved pivot: the vertex sits on it.
    const Vec3 before = child->vertices[0].pos;
    // Vertex and pivot started at the same point and went through the same turn, so their
    // difference is exactly zero and the comparison can be exact. Had the pivot stayed at (2,0,0),
    // this call would swing the vertex from (0,2) to about (0,-2).
    child->RotateObject(0, 0, 64);
    EXPECT_EQ(child->vertices[0].pos.x, before.x);
    EXPECT_EQ(child->vertices[0].pos.y, before.y);
}

// The flag freezes only the object's own vertices. Without it, the turn would take vertex 0 to
// about (0,1,0) and vertex 1 to about (-1,0,0). The depth is still recomputed from the unmoved z
// values 0, 0 and 3 plus a position z of 0, so the -50 planted beforehand becomes 1.
TEST(Motion, FixedVerticesKeepTheirPlaceWhilePivotPositionAndChildrenMove) {
    Scene scene;
    auto boardOwned = MakeMesh("board", {{1, 0, 0}, {0, 1, 0}, {0, 0, 3}}, {{0, 1, 2}});
    SceneObject* board = boardOwned.get();
    auto childOwned = MakeMesh("mote", {{1, 0, 0}}, {});
    SceneObject* child = childOwned.get();
    board->fixedVertices = true;
    board->pivot.base = {1, 0, 0};
    scene.AddObject(std::move(boardOwned));
    scene.AddObject(std::move(childOwned));
    board->AttachChild(child);
    scene.BeginFrame();
    board->SetPosition(1, 0, 0);
    board->faces[0].depth = -50;
    scene.RotateScene(0, 0, 64);
    EXPECT_EQ(board->vertices[0].pos.x, 1.0);
    EXPECT_EQ(board->vertices[1].pos.y, 1.0);
    EXPECT_NEAR(board->position.y, 1.0, 1e-12);
    EXPECT_NEAR(board->pivot.pos.y, 1.0, 1e-12);  // the origin record was given
    EXPECT_NEAR(child->vertices[0].pos.y, 1.0, 1e-12);
    EXPECT_NEAR(board->faces[0].depth, (3.0 + 3 * 0.0) * 0.3333333333333333, 1e-12);
}

// A child turned once by its parent and again as a list entry would end half a turn round, near
// (-1,0,0), while the root is near (0,1,0). Listing the child first checks that the order of the
// object list does not matter.
TEST(Motion, RotateSceneTurnsOnlyRootsAndEachObjectOnce) {
    Scene scene;
    auto rootOwned = MakeMesh("root", {{1, 0, 0}}, {});
    SceneObject* root = rootOwned.get();
    auto childOwned = MakeMesh("child", {{1, 0, 0}}, {});
    SceneObject* child = childOwned.get();
    scene.AddObject(std::move(childOwned));  // listed before its parent
    scene.AddObject(std::move(rootOwned));
    root->AttachChild(child);
    scene.BeginFrame();
    scene.RotateScene(0, 0, 64);
    EXPECT_EQ(child->vertices[0].pos.x, root->vertices[0].pos.x);
    EXPECT_EQ(child->vertices[0].pos.y, root->vertices[0].pos.y);
    EXPECT_DOUBLE_EQ(root->vertices[0].pos.y, kSin64);
}

TEST(Motion, RotateSceneWithOnlyChildrenMovesNothing) {
    Scene scene;
    auto aOwned = MakeMesh("a", {{1, 0, 0}}, {}, 1);
    SceneObject* a = aOwned.get();
    auto bOwned = MakeMesh("b", {{1, 0, 0}}, {}, 1);
    SceneObject* b = bOwned.get();
    scene.AddObject(std::move(aOwned));
    scene.AddObject(std::move(bOwned));
    a->AttachChild(b);
    // With the flag set by hand, neither object counts as a root, so RotateScene has nowhere to
    // start, even though a itself has a child.
    a->hasParent = true;  // as if parented by an object outside the scene
    scene.BeginFrame();
    scene.RotateScene(10, 20, 30);
    EXPECT_EQ(a->vertices[0].pos.x, 1.0);
    EXPECT_EQ(b->vertices[0].pos.x, 1.0);
}

TEST_F(MotionTest, BeginFrameRestoresTheRestPoseButKeepsTranslationsAndDepths) {
    obj->pivot.base = {0, 0, 1};
    scene.BeginFrame();
    obj->SetPosition(1, 2, 3);
    obj->SetOffset(4, 5, 6);
    obj->RotateObject(30, 40, 50);
    const double depth = obj->faces[0].depth;
    // Copied after the rotation, so the final checks compare with the turned position, not with
    // (1,2,3). BeginFrame does not undo that turn: a caller who wants a fixed position must set it
    // again each frame, or the turns add up.
    const Vec3 position = obj->position;
    scene.BeginFrame();
    EXPECT_EQ(Pos(0).x, 0.0);
    EXPECT_EQ(Pos(0).y, 1.0);
    EXPECT_EQ(Pos(2).z, 2.0);
    EXPECT_EQ(obj->pivot.pos.z, 1.0);
    EXPECT_EQ(obj->faces[0].depth, depth);
    EXPECT_EQ(obj->position.x, position.x);
    EXPECT_EQ(obj->offset.z, 6.0);
}

TEST_F(MotionTest, BeginFrameClearsTheDepthBufferOnlyWhenUsed) {
    // The 7 is a marker: it survives a BeginFrame while the object's mode needs no depth buffer,
    // and gives way to 0xFFFFFFFF once mode 2048 is set.
    std::fill(scene.DepthBuffer().begin(), scene.DepthBuffer().end(), 7u);
    scene.BeginFrame();
    EXPECT_EQ(scene.DepthBuffer()[0], 7u);
    obj->SetRenderMode(2048);
    scene.BeginFrame();
    EXPECT_EQ(scene.DepthBuffer().front(), 0xFFFFFFFFu);
    EXPECT_EQ(scene.DepthBuffer().back(), 0xFFFFFFFFu);
}

TEST_F(MotionTest, BeginFrameNeverClearsPastTheBufferWhenTheTargetGrew) {
    obj->SetRenderMode(2304);
    // The new target has 1,048,576 pixels against 196,608 depth cells, so a clear sized by the
    // target would run far past the buffer. The fixture's target is put back at the end, before
    // this vector is destroyed.
    std::vector<uint32_t> big(1024 * 1024);
    SetDrawingTarget(big.data(), 1024, 1024);
    scene.BeginFrame();  // the buffer holds 512 x 384 cells
    EXPECT_EQ(scene.DepthBuffer().back(), 0xFFFFFFFFu);
    SetDrawingTarget(target.pixels.data(), kScreenWidth, kScreenHeight);
}

// The corner at z = -300 is 44 units behind the camera, which forces a cut. The sliver's corners
// land at y 202.9, 203.05 and 203.1, so it straddles row 203 while being almost flat.
TEST(Motion, BeginFrameClearsEveryCellThatDepthBufferedRenderingWrote) {
    // At camera distance 256 a corner at z = 0 lands on (x + 256, y + 192).
    struct Case {
        const char* name;
        std::vector<Vec3> corners;
    } cases[] = {
        {"inside", {{0, -50, 0}, {100, 0, 0}, {0, 50, 0}}},
        {"over the top edge", {{0, -300, 0}, {100, 0, 0}, {0, -100, 0}}},
        {"over the bottom edge", {{0, 150, 0}, {100, 300, 0}, {-50, 250, 0}}},
        {"cut at the near plane", {{0, 0, -300}, {100, 50, 0}, {0, 80, 0}}},
        {"a sliver across one row boundary", {{0, 10.9, 0}, {200, 11.05, 0}, {-100, 11.1, 0}}},
    };
    const std::vector<uint32_t> texels(256 * 256, 0x123456u);
    for (const Case& c : cases) {
        // A new target and scene for each case, so that cells written by one shape cannot satisfy
        // the checks of the next.
        ScreenTarget target;
        Scene scene;
        SceneObject* o = scene.AddObject(MakeMesh("t", c.corners, {{0, 1, 2}}, 0, {{0, 0}, {255, 0}, {0, 255}}));
        o->SetRender(DepthTextured, kDrawBothSides, Replace);
        o->SetRenderMode(DepthTextured);
        o->SetTexture(texels.data());
        scene.PrepareScene();
        scene.cameraDistance = 256;
        for (int frame = 0; frame < 2; ++frame) {
            scene.BeginFrame();
            scene.RotateScene(0, 0, 0);
            scene.RenderScene(0, 0);
            const auto written = std::count_if(scene.DepthBuffer().begin(), scene.DepthBuffer().end(),
                                               [](uint32_t z) { return z != 0xFFFFFFFFu; });
            // Guards against an empty pass: a shape that wrote no cell would meet the
            // cleared-buffer check below without testing anything.
            EXPECT_GT(written, 0) << c.name;
            scene.BeginFrame();
            EXPECT_EQ(std::count(scene.DepthBuffer().begin(), scene.DepthBuffer().end(), 0xFFFFFFFFu),
                      int64_t(scene.DepthBuffer().size()))
                << c.name << " frame " << frame;
        }
    }
}

// The chain is a, b, c. The value 9 set on b first must be replaced, not added to, when a is set:
// c ends at x = 1, not 10.
TEST(Motion, SetPositionAndSetOffsetReachEveryDescendant) {
    Scene scene;
    SceneObject* a = scene.AddObject(MakeMesh("a", {}, {}));
    SceneObject* b = scene.AddObject(MakeMesh("b", {}, {}));
    SceneObject* c = scene.AddObject(MakeMesh("c", {}, {}));
    a->AttachChild(b);
    b->AttachChild(c);
    b->SetPosition(9, 9, 9);
    a->SetPosition(1, 2, 3);
    a->SetOffset(-1, -2, -3);
    EXPECT_EQ(c->position.x, 1.0);  // the same values, not relative ones
    EXPECT_EQ(c->position.z, 3.0);
    EXPECT_EQ(b->offset.y, -2.0);
    EXPECT_EQ(c->offset.z, -3.0);
}

}  // namespace
