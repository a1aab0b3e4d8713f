// RenderScene's gather, projection, culling, sort, corner fields and near-plane clipping,
// observed through the draw hook (each call recorded as DrawFace would receive it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/scene_test_util.h"

namespace {

// One recorded draw. The vertices are held by value, so tests can still read them after
// RenderScene has returned. The face number is an index into the scene's mergedFaces, that is,
// into the sorted list and not into the mesh it came from.
struct DrawCall {
    Vertex a, b, c, normal;
    int32_t face;
};

// Where Record stores its calls. The hook is a plain function with no argument for test data, so
// the fixture passes its vector through this pointer. It is null outside a running test, and
// Record does not check it.
std::vector<DrawCall>* gCalls = nullptr;

void Record(Scene&, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& n, int32_t f) {
    gCalls->push_back({a, b, c, n, f});
}

// Runs the pipeline with a recording hook. Tests put meshes in with Add, run a frame with Render,
// then compare calls, and often scene.mergedVertices and scene.mergedFaces, with values worked out
// by hand.
struct PipelineTest : ::testing::Test {
    ScreenTarget target;
    Scene scene;
    std::vector<DrawCall> calls;

    // A camera distance of 40 keeps the arithmetic simple: a point at z = 0 is scaled by 256 / 40
    // = 6.4, so x = 10 lands 64 pixels right of the centre.
    void SetUp() override {
        gCalls = &calls;
        scene.SetDrawFaceHook(Record);
        scene.cameraDistance = 40;
    }
    // The vector dies with the fixture, so the global must not keep pointing at it.
    void TearDown() override { gCalls = nullptr; }

    // The default cull value 256 draws both windings, so tests that are not about culling may list
    // corners in either order. The returned pointer stays usable because ownership only moves into
    // the scene.
    SceneObject* Add(std::unique_ptr<SceneObject> o, int32_t mode = Flat, int32_t cull = 256) {
        o->SetRender(mode, cull, 512);
        return scene.AddObject(std::move(o));
    }
    // The order matters. PrepareScene settles which objects take part, BeginFrame resets the pose,
    // and RotateScene, even with zero angles, computes the face depths that RenderScene sorts by.
    // Clearing calls just before drawing leaves only this frame's records, so a test may render
    // several times.
    void Render(int32_t dx = 0, int32_t dy = 0) {
        scene.PrepareScene();
        scene.BeginFrame();
        scene.RotateScene(0, 0, 0);
        calls.clear();
        scene.RenderScene(dx, dy);
    }
};

// For the first vertex, 10 * 256 / 40 = 64 and -5 * 256 / 40 = -32, added to the centre (256,192).
// The arguments of Render shift the result by whole pixels after projection, without scaling. With
// the smaller target only the centre changes: the focal length does not follow the target size.
TEST_F(PipelineTest, ProjectsWithFocalLength256AboutTheTargetCentre) {
    Add(MakeMesh("t", {{10, -5, 0}, {20, -5, 0}, {10, 5, 0}}, {{0, 1, 2}}));
    Render();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(scene.mergedVertices[0].screenX, 320.0);
    EXPECT_EQ(scene.mergedVertices[0].screenY, 160.0);
    Render(7, -3);
    EXPECT_EQ(scene.mergedVertices[0].screenX, 327.0);
    EXPECT_EQ(scene.mergedVertices[0].screenY, 157.0);

    std::vector<uint32_t> small(256 * 256);
    SetDrawingTarget(small.data(), 256, 256);
    Render();
    EXPECT_EQ(scene.mergedVertices[0].screenX, 192.0);  // centre (128, 128)
    EXPECT_EQ(scene.mergedVertices[0].screenY, 96.0);
}

TEST_F(PipelineTest, GathersOffsetPlusPositionIntoWorldSpaceAndRebasesIndices) {
    Add(MakeMesh("a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 0, {{1, 2}, {3, 4}, {5, 6}}),
                         Textured);
    // The corners are listed in reverse so that the rebased indices are distinct from a plain
    // count: with three vertices and three texture vertices in a, the indices 2, 1, 0 become 5, 4,
    // 3.
    SceneObject* b = Add(MakeMesh("b", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{2, 1, 0}}, 0, {{7, 8}, {9, 9}, {9, 9}}),
                         Textured);
    static const uint32_t texels[4] = {};
    b->SetTexture(texels);
    b->SetPosition(1, 2, 3);
    b->SetOffset(10, 20, 30);
    Render();
    // The first vertex of b, stored after the three of a. Its pos is rest place plus position plus
    // offset, for example 0 + 1 + 10 = 11, while base keeps the untranslated value.
    const Vertex& w = scene.mergedVertices[3];
    EXPECT_EQ(w.pos.x, 11.0);
    EXPECT_EQ(w.pos.y, 22.0);
    EXPECT_EQ(w.pos.z, 33.0);
    EXPECT_EQ(w.base.x, 0.0);
    // b's face sorts first (it is farther); its indices were moved past a's arrays.
    const Face& f = scene.mergedFaces[0];
    EXPECT_EQ(f.vertexIndex[0], 5);
    EXPECT_EQ(f.vertexIndex[2], 3);
    EXPECT_EQ(f.texIndex[0], 5);
    EXPECT_EQ(f.texture, texels);
    EXPECT_EQ(f.renderMode, Textured);
    EXPECT_EQ(scene.mergedTexVertices[3].u, 7.0);
}

// The corners pick three of four shared vertices, and their order sets the winding. The flag drawn
// tells whether the face should reach the hook under the given cull value.
struct CullCase {
    int32_t cull;
    std::array<int32_t, 3> corners;
    bool drawn;
};

class CullTable : public PipelineTest, public ::testing::WithParamInterface<CullCase> {};

// Screen corners (256,192), (320,192), (256,256): in this order clockwise (screen y down).
TEST_P(CullTable, DropsClockwiseFacesInMode512Only) {
    // Vertex 3 projects to (384,192), on one line with vertices 0 and 1, which gives the case
    // without area.
    const CullCase c = GetParam();
    Add(MakeMesh("t", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 0, 0}}, {c.corners}), Flat, c.cull);
    Render();
    EXPECT_EQ(calls.size(), c.drawn ? 1u : 0u);
}

// Starting from another corner, as in {1, 2, 0}, keeps the winding and must give the same result;
// swapping two corners reverses it. The face without area counts as culled in mode 512 but still
// reaches the hook in mode 256.
INSTANTIATE_TEST_SUITE_P(Winding, CullTable,
                         ::testing::Values(CullCase{512, {0, 1, 2}, false}, CullCase{512, {0, 2, 1}, true},
                                           CullCase{512, {1, 2, 0}, false}, CullCase{256, {0, 1, 2}, true},
                                           CullCase{256, {0, 2, 1}, true},
                                           CullCase{512, {0, 1, 3}, false},  // no area: culled
                                           CullCase{256, {0, 1, 3}, true}));

// The edges (10,0,0) and (0,10,0) give (0,0,100), and (10,0,0) with (0,0,10) gives (0,-100,0). The
// length is twice the face's area, so larger faces weigh more in a shared corner's sum. Vertex 0
// gets both normals, vertex 2 only the first, and the unused vertex 4 must come out as zero.
TEST_F(PipelineTest, NormalsAreUnnormalisedCrossProductsSummedPerVertex) {
    // Two faces sharing the edge 0-1; vertex 4 belongs to none.
    Add(MakeMesh("t", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {5, 5, 5}}, {{0, 1, 2}, {0, 1, 3}}));
    Render();
    const Vec3 n0 = calls[0].normal.base, n1 = calls[1].normal.base;
    EXPECT_EQ(n0.z + n1.z, 100.0);   // (0,0,100) and (0,-100,0) in some order
    EXPECT_EQ(n0.y + n1.y, -100.0);
    EXPECT_EQ(scene.mergedVertices[0].normal.y, -100.0);
    EXPECT_EQ(scene.mergedVertices[0].normal.z, 100.0);
    EXPECT_EQ(scene.mergedVertices[2].normal.y, 0.0);
    EXPECT_EQ(scene.mergedVertices[4].normal.x, 0.0);
    EXPECT_EQ(scene.mergedVertices[4].normal.y, 0.0);
    EXPECT_EQ(scene.mergedVertices[4].normal.z, 0.0);
}

// The listed z values -5, 7, 2 are neither ascending nor descending, so corners passed on in mesh
// order or simply reversed would fail.
TEST_F(PipelineTest, SortsCornersByZLargestFirst) {
    Add(MakeMesh("t", {{0, 0, -5}, {1, 0, 7}, {0, 1, 2}}, {{0, 1, 2}}));
    Render();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a.pos.z, 7.0);
    EXPECT_EQ(calls[0].b.pos.z, 2.0);
    EXPECT_EQ(calls[0].c.pos.z, -5.0);
    EXPECT_EQ(calls[0].face, 0);
}

// The mesh lists the depths as 10, 0, 20, so neither the listed order nor its reverse would pass.
TEST_F(PipelineTest, DrawsFarthestFacesFirst) {
    // Face depths 10, 0 and 20: drawn 20, 10, 0, each with its index in the sorted list.
    Add(MakeMesh("t", {{0, 0, 10}, {1, 0, 10}, {0, 1, 10}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 20},
                       {1, 0, 20}, {0, 1, 20}},
                 {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}));
    Render();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].a.pos.z, 20.0);
    EXPECT_EQ(calls[1].a.pos.z, 10.0);
    EXPECT_EQ(calls[2].a.pos.z, 0.0);
    EXPECT_EQ(calls[2].face, 2);
}

TEST_F(PipelineTest, FacesOfEqualDepthKeepTheSortsOwnOrderAcrossObjects) {
    // Depths 2, 1, 2, 1 over two objects: the sort's unstable order is 2, 0, 3, 1 (see DepthSort
    // below), and the merged faces are left in that order with their indices rebased.
    Add(MakeMesh("a", {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {10, 0, 1}, {11, 0, 1}, {10, 1, 1}}, {{0, 1, 2}, {3, 4, 5}}));
    Add(MakeMesh("b", {{20, 0, 2}, {21, 0, 2}, {20, 1, 2}, {30, 0, 1}, {31, 0, 1}, {30, 1, 1}},
                 {{0, 1, 2}, {3, 4, 5}}));
    Render();
    ASSERT_EQ(calls.size(), 4u);
    // Follows the order 2, 0, 3, 1: b's first face (x 20, vertex 0 + 6), a's first (x 0, vertex
    // 0), b's second (x 30, vertex 3 + 6) and a's second (x 10, vertex 3).
    const double firstX[4] = {20, 0, 30, 10};
    const int32_t firstVertex[4] = {6, 0, 9, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].a.pos.x, firstX[k]) << k;
        EXPECT_EQ(calls[k].face, k);
        EXPECT_EQ(scene.mergedFaces[k].vertexIndex[0], firstVertex[k]) << k;
    }
}

TEST_F(PipelineTest, OffsetMovesThePictureButNotTheSortPositionMovesBoth) {
    // The sort depth is made of vertex z and position only. With the offset of 50 this object
    // still has depth 0 against 5 for the far one, so it is drawn last although its corners lie at
    // z = 50. Moving the same 50 into the position makes the depth 50 and puts it first.
    SceneObject* near = Add(MakeMesh("near", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    Add(MakeMesh("far", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{0, 1, 2}}));
    near->SetOffset(0, 0, 50);
    Render();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a.pos.z, 5.0);   // still drawn first
    EXPECT_EQ(calls[1].a.pos.z, 50.0);  // but projected at its offset place
    near->SetOffset(0, 0, 0);
    near->SetPosition(0, 0, 50);
    Render();
    EXPECT_EQ(calls[0].a.pos.z, 50.0);
}

// The camera distance of a corner is z + 40: 50 for the first and 20 for the last. DepthTextured
// keeps that distance in q while the other modes keep its reciprocal, yet uq and vq use the
// reciprocal in all four. The expected products are written as a reciprocal times a coordinate,
// because EXPECT_EQ compares them without tolerance.
TEST_F(PipelineTest, CornerFieldsOfTheTextureModes) {
    static const uint32_t texels[1] = {};
    for (int32_t mode : {Textured, PerspectiveTextured, LitTextured, DepthTextured}) {
        Scene s;
        s.cameraDistance = 40;
        s.SetDrawFaceHook(Record);
        auto oOwned = MakeMesh("t", {{0, 0, 10}, {10, 0, 0}, {0, 10, -20}}, {{0, 1, 2}}, 0,
                                  {{256, -256}, {128, 0}, {0, -64}});
        SceneObject* o = oOwned.get();
        o->SetRender(mode, 256, 512);
        o->SetTexture(texels);
        s.AddObject(std::move(oOwned));
        s.PrepareScene();
        s.BeginFrame();
        // The fixture's vector is shared by the scenes of this loop, so the record of the previous
        // mode has to go first.
        calls.clear();
        s.RenderScene(0, 0);
        ASSERT_EQ(calls.size(), 1u) << mode;
        const Vertex& a = calls[0].a;  // z = 10, distance 50
        EXPECT_EQ(a.u, 256.0);
        EXPECT_EQ(a.v, -256.0);
        EXPECT_EQ(a.uq, (1.0 / 50.0) * 256.0);
        EXPECT_EQ(a.vq, (1.0 / 50.0) * -256.0);
        EXPECT_EQ(a.q, mode == DepthTextured ? 50.0 : 1.0 / 50.0) << mode;
        EXPECT_EQ(calls[0].c.u, 0.0);  // z = -20
        EXPECT_EQ(calls[0].c.v, -64.0);
        EXPECT_EQ(calls[0].c.q, mode == DepthTextured ? 20.0 : 1.0 / 20.0);
    }
}

// The edges (0,10,0) and (0,0,10) give the normal (100,0,0), of unit length after scaling. Its x
// of 1 puts u at 254, and its y of 0 leaves v at 127, the middle of the map. Only DepthEnvMapped
// has its q checked here, as the plain camera distance.
TEST_F(PipelineTest, CornerFieldsOfTheEnvironmentModes) {
    // A face in the plane x = 0: its normal, and each corner's, is (+-1, 0, 0).
    for (int32_t mode : {EnvMapped, LitEnvMapped, DepthEnvMapped}) {
        Scene s;
        s.cameraDistance = 40;
        s.SetDrawFaceHook(Record);
        auto oOwned = MakeMesh("t", {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{0, 1, 2}});
        SceneObject* o = oOwned.get();
        o->SetRender(mode, 256, 512);
        s.AddObject(std::move(oOwned));
        s.PrepareScene();
        s.BeginFrame();
        calls.clear();
        s.RenderScene(0, 0);
        ASSERT_EQ(calls.size(), 1u);
        for (const Vertex* c : {&calls[0].a, &calls[0].b, &calls[0].c}) {
            EXPECT_EQ(c->u, 254.0) << mode;
            EXPECT_EQ(c->v, 127.0);
            if (mode == DepthEnvMapped) {
                EXPECT_EQ(c->q, c->pos.z + 40.0);
            }
        }
    }
}

// The light has length 5 and becomes (-0.6, 0, 0.8). Its product with the normal is -0.6; the sign
// is dropped and 0.6 * 255 = 153. The scaled light is written back into scene.light, so code that
// reads it after a render sees the unit vector.
TEST_F(PipelineTest, GouraudShadesBothSidesAndLeavesTheLightNormalised) {
    // Corner normals (1, 0, 0) under the light (-3, 0, 4): |n . l| = 0.6.
    Add(MakeMesh("t", {{0, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{0, 1, 2}}), Gouraud);
    scene.light = {-3, 0, 4};
    Render();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].a.shade, 153.0);
    EXPECT_DOUBLE_EQ(calls[0].c.shade, 153.0);
    EXPECT_DOUBLE_EQ(scene.light.x, -0.6);
    EXPECT_DOUBLE_EQ(scene.light.z, 0.8);
}

// The corners run clockwise on screen, so the face is dropped before the hook. The light must
// still go from length 2 to length 1, which means its scaling cannot depend on a face being drawn.
TEST_F(PipelineTest, GouraudNormalisesTheLightEvenForCulledFaces) {
    Add(MakeMesh("t", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}), Gouraud, kCullBackFaces);
    scene.light = {0, 0, 2};
    Render();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene.light.z, 1.0);
}

// Dividing by a zero length would give NaN, which would spread into shade, u, v and the stored
// light. A zero normal gives the centre 127 or shade 0 instead, and a zero light stays zero. The
// environment-mapped object sits at z = 1, so it is drawn first and its call is calls[0].
TEST_F(PipelineTest, ZeroLengthNormalsAndLightGiveShadeZeroAndTheMapCentre) {
    // A face with no area: every corner normal is zero.
    Add(MakeMesh("g", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}), Gouraud);
    Add(MakeMesh("e", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, {{0, 1, 2}}), EnvMapped);
    scene.light = {0, 0, 0};
    Render();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a.u, 127.0);  // the farther face: environment-mapped
    EXPECT_EQ(calls[0].a.v, 127.0);
    EXPECT_EQ(calls[1].a.shade, 0.0);
    EXPECT_EQ(scene.light.x, 0.0);
    EXPECT_FALSE(std::isnan(scene.light.z));
}

TEST_F(PipelineTest, FillerTexIndicesDrawInEveryModeWithoutReadingOutside) {
    // A loaded object without texture vertices: its texIndex fields are 0xCDCDCDCD.
    MeshObjectDesc d;
    d.name = "plain";
    d.vertices = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}};
    d.faces = {FaceDesc{{0, 1, 2}}};
    const std::vector<unsigned char> bytes = WriteSceneResource({d});
    scene.LoadSceneBytes(bytes.data(), uint32_t(bytes.size()), Flat, 256, 512);
    SceneObject* o = scene.objects[0].get();
    // Each mode goes through a full render, since the filler indices lie outside the empty texture
    // vertex list whatever the mode. Only the two texture-coordinate modes are checked for the
    // substitute u = v = 0.
    for (int32_t mode : {80, 256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2304}) {
        o->SetRenderMode(mode);
        Render();
        ASSERT_EQ(calls.size(), 1u) << mode;
        if (mode == Textured || mode == DepthTextured) {
            EXPECT_EQ(calls[0].a.u, 0.0);
            EXPECT_EQ(calls[0].a.v, 0.0);
        }
    }
}

// Three vertices make 3 the first index past the end, and -7 lies before the start. A bad vertex
// index drops the whole face, whereas a bad texture index only yields zero coordinates, so exactly
// one face remains.
TEST_F(PipelineTest, FacesOfCodeBuiltMeshesPointingOutsideAreNeverDrawn) {
    SceneObject* o = Add(MakeMesh("t", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {{0, 1, 2}, {0, 1, 3}, {-7, 0, 1}}, 0,
                                  {{1, 1}}),
                         Textured);
    o->faces[0].texIndex[1] = 99;  // read as u = v = 0
    // Replaces the index 3, one past the end, with the largest int32 value, to cover the far
    // extreme as well.
    o->faces[1].vertexIndex[2] = 0x7FFFFFFF;
    Render();
    ASSERT_EQ(calls.size(), 1u);
    // Looks the face up through the recorded index, as its place in the merged list need not match
    // its place in the mesh.
    EXPECT_EQ(scene.mergedFaces[calls[0].face].vertexIndex[1], 1);
}

// Calls the steps one by one because the fixture's Render would run PrepareScene again and take in
// the late object.
TEST_F(PipelineTest, ObjectsAddedAfterPrepareSceneAreLeftOut) {
    Add(MakeMesh("a", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {{0, 1, 2}}));
    scene.PrepareScene();
    Add(MakeMesh("late", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {{0, 1, 2}}));
    scene.BeginFrame();
    scene.RenderScene(0, 0);
    EXPECT_EQ(calls.size(), 1u);
}

// ---- near plane (cameraDistance 40: zNear = -39) -------------------------------------------

TEST_F(PipelineTest, ACornerExactlyOnTheNearPlaneIsNotClipped) {
    // At z = -39 the camera distance is 1, so x = 10 projects to 10 * 256 + 256. Counting the
    // plane itself as visible keeps such a face whole, with its corner unchanged.
    Add(MakeMesh("t", {{0, 0, 0}, {0, 10, 0}, {10, 0, -39}}, {{0, 1, 2}}));
    Render();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].c.pos.z, -39.0);
    EXPECT_EQ(calls[0].c.screenX, 256.0 + 2560.0);
}

TEST_F(PipelineTest, OneCornerBehindSplitsIntoTwoTrianglesSharingTheCutOnC1C2) {
    // c0 z = 1, c1 z = -19, c2 z = -79: the cuts lie half-way along c0-c2 and a third along c1-c2.
    SceneObject* o = Add(MakeMesh("t", {{0, 0, 1}, {30, 0, -19}, {0, 30, -79}}, {{0, 1, 2}}, 0,
                                  {{0, 0}, {60, -60}, {240, -240}}),
                         Textured);
    static const uint32_t texels[1] = {};
    o->SetTexture(texels);
    // The second pass shifts the picture, which shows that corners made by a cut get the same
    // pixel shift as projected ones.
    for (int32_t shift : {0, 5}) {
        Render(shift, -shift);
        ASSERT_EQ(calls.size(), 2u);
        // The cut on c1-c2 is 20 of 60 units along: x = 30 - 10 = 20 and u = 60 + 180 / 3 = 120.
        // It belongs to both triangles, (c0, c1, b) and (c0, b, a), so they meet without a gap.
        // The cut on c0-c2 is 40 of 80 units along, giving y = 15 and u = 120.
        const Vertex& b = calls[0].c;  // cut(c1, c2)
        const Vertex& a = calls[1].c;  // cut(c0, c2)
        EXPECT_EQ(calls[0].a.pos.z, 1.0);
        EXPECT_EQ(calls[0].b.pos.z, -19.0);
        EXPECT_EQ(calls[1].a.pos.z, 1.0);
        EXPECT_EQ(calls[1].b.pos.x, b.pos.x);
        EXPECT_EQ(b.pos.x, 20.0);
        EXPECT_EQ(b.pos.y, 10.0);
        EXPECT_EQ(b.pos.z, -39.0);
        EXPECT_EQ(b.u, 120.0);
        EXPECT_EQ(b.screenX, shift + (20.0 * 256 / 1.0 + 256));
        EXPECT_EQ(b.screenY, -shift + (10.0 * 256 / 1.0 + 192));
        EXPECT_EQ(a.pos.x, 0.0);
        EXPECT_EQ(a.pos.y, 15.0);
        EXPECT_EQ(a.u, 120.0);
        EXPECT_EQ(a.v, -120.0);
        // q is interpolated linearly, not recomputed from the cut depth.
        const double q0 = 1.0 / 41.0, q2 = 1.0 / -39.0;
        EXPECT_EQ(a.q, (q2 - q0) / -80.0 * -40.0 + q0);
        EXPECT_EQ(a.screenY, -shift + (15.0 * 256 / 1.0 + 192));
    }
}

// Both edges run from z = 1 to z = -79, so the plane at -39 halves each, giving (20,0) and (0,20).
// One triangle is left, with c0 as its first corner.
TEST_F(PipelineTest, TwoCornersBehindCutBothEdgesFromC0) {
    Add(MakeMesh("t", {{0, 0, 1}, {40, 0, -79}, {0, 40, -79}}, {{0, 1, 2}}));
    Render();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a.pos.z, 1.0);
    EXPECT_EQ(calls[0].b.pos.x, 20.0);  // cut(c0, c1)
    EXPECT_EQ(calls[0].b.pos.z, -39.0);
    EXPECT_EQ(calls[0].c.pos.y, 20.0);  // cut(c0, c2)
    EXPECT_EQ(calls[0].c.screenY, 20.0 * 256 + 192);
}

TEST_F(PipelineTest, AllCornersBehindDrawNothing) {
    // The corner at z = -40 is at camera distance zero, where the projection has no finite value,
    // so the face must be given up and not drawn.
    Add(MakeMesh("t", {{0, 0, -40}, {40, 0, -79}, {0, 40, -50}}, {{0, 1, 2}}));
    Render();
    EXPECT_TRUE(calls.empty());
}

// ---- DepthSort ---------------------------------------------------------------------------------

std::vector<DepthKey> Keys(const std::vector<double>& depths) {
    // Tags each depth with its place in the input, so that the tags after sorting spell out the
    // permutation, even among equal depths.
    std::vector<DepthKey> k(depths.size());
    for (size_t i = 0; i < k.size(); ++i) k[i] = {depths[i], int32_t(i)};
    return k;
}

std::vector<int32_t> Tags(const std::vector<DepthKey>& k) {
    std::vector<int32_t> t;
    for (const DepthKey& x : k) t.push_back(x.face);
    return t;
}

// The bounds passed to DepthSort are both inclusive: 0 and 2 for three keys. Three equal keys come
// out reversed, so the exact order of ties is part of what callers get, and swapping in another
// sorting algorithm would change which of two equally deep faces is drawn on top.
TEST(DepthSort, ItsUnstableOrderIsThatOfTheProcedure) {
    std::vector<DepthKey> three = Keys({1, 1, 1});
    DepthSort(three.data(), 0, 2);
    EXPECT_EQ(Tags(three), (std::vector<int32_t>{2, 1, 0}));

    std::vector<DepthKey> four = Keys({2, 1, 2, 1});  // a stable sort would give 0, 2, 1, 3
    DepthSort(four.data(), 0, 3);
    EXPECT_EQ(Tags(four), (std::vector<int32_t>{2, 0, 3, 1}));
}

TEST(DepthSort, SortsDescendingAndToleratesNaN) {
    std::vector<double> d;
    // A fixed seed makes the same list on each run. The unsigned arithmetic wraps by definition,
    // and the remainder by 50 gives depths from -25 to 24, so 500 entries are bound to hold many
    // ties.
    uint32_t seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 214013u + 2531011u;
        d.push_back(double((seed >> 16) % 50) - 25.0);
    }
    std::vector<DepthKey> f = Keys(d);
    DepthSort(f.data(), 0, int32_t(f.size()) - 1);
    for (size_t i = 1; i < f.size(); ++i) ASSERT_GE(f[i - 1].depth, f[i].depth) << i;

    std::vector<DepthKey> withNan = Keys({3, NAN, 1, NAN, 2, 5, NAN});
    DepthSort(withNan.data(), 0, 6);  // terminates without leaving the range
    std::vector<int32_t> tags = Tags(withNan);
    // Comparisons with NaN are false, so no particular order is expected. Sorting the tags checks
    // only that the keys are still a permutation of the input, with none lost or doubled.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
