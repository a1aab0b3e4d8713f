// Building scenes: the object table, lookups, children and render settings.
#include <gtest/gtest.h>

#include "tests/engine/scene_test_util.h"

namespace {

// The depth buffer has a cell per pixel of the frame it is made for (the show's, unless told),
// whatever the drawing target is at the time.
TEST(Scene, StartsEmptyWithADepthBufferForItsFrame) {
    std::vector<uint32_t> small(64 * 48);
    SetDrawingTarget(small.data(), 64, 48);
    Scene scene;
    Scene other(300, 7), none(-5, 100);
    SetDrawingTarget(nullptr, 0, 0);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.nearDistance, 1.0);
    EXPECT_FALSE(scene.usesDepthBuffer);
    EXPECT_EQ(scene.DepthBuffer().size(), size_t(512 * 384));
    EXPECT_EQ(other.DepthBuffer().size(), size_t(300 * 7));
    EXPECT_EQ(none.DepthBuffer().size(), 0u);
}

// The frame's rows and the depth buffer start on 64-byte lines: the wide pixel loops store
// whole lines from a row's first pixel, and a depth buffer a few pixels off the frame modulo
// 4096 bytes would make its reads wait on the frame's stores.
TEST(Scene, FrameRowsAndDepthBufferStartOnCacheLines) {
    PixelBlock block;
    Scene scene;
    for (int32_t row = 0; row < kScreenHeight; ++row)
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block.Frame() + row * kScreenWidth) % 64, 0u) << "row " << row;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(scene.DepthBuffer().data()) % 64, 0u);
}

TEST(SceneObject, FromCodeTakesTheNameUnquotedAndTheDefaults) {
    const auto o = SceneObject::SceneObjectFromCode("blob", 441, 800, 3, 7);
    EXPECT_STREQ(o->name, "blob");
    EXPECT_STREQ(o->parentName, "");
    EXPECT_EQ(o->VertexCount(), 441);
    EXPECT_EQ(o->FaceCount(), 800);
    EXPECT_EQ(o->TexVertexCount(), 3);
    EXPECT_EQ(o->childCapacity, 7);
    EXPECT_EQ(o->ChildCount(), 0);
    EXPECT_FALSE(o->hasParent);
    EXPECT_FALSE(o->fixedVertices);
    EXPECT_EQ(o->scene, nullptr);
}

TEST(Scene, AddObjectSetsTheSceneAndRefusesPastCapacity) {
    Scene scene;
    SceneObject* a = scene.AddObject(SceneObject::SceneObjectFromCode("a", 0, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scene, &scene);
    EXPECT_EQ(scene.objects[0].get(), a);
    while (scene.ObjectCount() < Scene::kObjectCapacity)
        ASSERT_NE(scene.AddObject(SceneObject::SceneObjectFromCode("b", 0, 0, 0, 0)), nullptr);
    EXPECT_EQ(scene.AddObject(SceneObject::SceneObjectFromCode("c", 0, 0, 0, 0)), nullptr);  // refused, freed
    EXPECT_EQ(scene.ObjectCount(), Scene::kObjectCapacity);
    EXPECT_EQ(scene.FindObject("c"), nullptr);
    EXPECT_EQ(scene.AddObject(nullptr), nullptr);
}

struct FindCase {
    const char* asked;
    int expected;  // index into the scene's objects, -1 for none
};

class FindObjectTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindObjectTest, QuotedFormFirstThenTheNameAsGiven) {
    Scene scene;
    // Stored names: a loaded (quoted) paddle, a code-built blob, a duplicate, and an object
    // whose stored name is the quoted form of a quoted name.
    for (const char* n : {"\"paddle\"", "blob", "blob", "\"\"x\"\""})
        scene.AddObject(SceneObject::SceneObjectFromCode(n, 0, 0, 0, 0));
    // The duplicate blob is the third object; give it an observable difference.
    scene.objects[2]->renderMode = 99;
    const FindCase c = GetParam();
    SceneObject* found = scene.FindObject(c.asked);
    if (c.expected < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_EQ(found, scene.objects[c.expected].get());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, FindObjectTest,
                         ::testing::Values(FindCase{"paddle", 0},        // first try: "paddle"
                                           FindCase{"\"paddle\"", 0},    // second try: as given
                                           FindCase{"Paddle", -1},       // case-sensitive
                                           FindCase{"blob", 1},          // earlier of two wins
                                           FindCase{"\"x\"", 3},         // quoted form of a quoted name
                                           FindCase{"", -1},
                                           FindCase{"missing", -1}));

TEST(Scene, FindObjectWithAnOverlongNameFindsNothing) {
    Scene scene;
    scene.AddObject(SceneObject::SceneObjectFromCode("a", 0, 0, 0, 0));
    const std::string longName(2000, 'a');
    EXPECT_EQ(scene.FindObject(longName.c_str()), nullptr);
}

TEST(SceneObject, AttachChildLinksAndCopiesTheParentName) {
    Scene scene;
    SceneObject* parent = scene.AddObject(SceneObject::SceneObjectFromCode("arm", 0, 0, 0, 1));
    SceneObject* child = scene.AddObject(SceneObject::SceneObjectFromCode("hand", 0, 0, 0, 0));
    SceneObject* second = scene.AddObject(SceneObject::SceneObjectFromCode("finger", 0, 0, 0, 0));
    parent->AttachChild(child);
    parent->AttachChild(second);  // capacity 1: refused
    EXPECT_EQ(parent->ChildCount(), 1);
    ASSERT_EQ(parent->children.size(), 1u);
    EXPECT_EQ(parent->children[0], child);
    EXPECT_TRUE(child->hasParent);
    EXPECT_STREQ(child->parentName, "arm");
    EXPECT_FALSE(second->hasParent);
    EXPECT_STREQ(second->parentName, "");
    EXPECT_EQ(scene.ObjectCount(), 3);  // the child stays in the object list
}

TEST(SceneObject, AttachChildWithCapacityZeroLeavesARoot) {
    const auto quad = SceneObject::SceneObjectFromCode("quad", 4, 2, 4, 0);
    const auto other = SceneObject::SceneObjectFromCode("other", 0, 0, 0, 0);
    quad->AttachChild(other.get());
    EXPECT_EQ(quad->ChildCount(), 0);
    EXPECT_FALSE(other->hasParent);
}

TEST(SceneObject, AttachChildRefusesCycles) {
    Scene scene;
    SceneObject* a = scene.AddObject(SceneObject::SceneObjectFromCode("a", 0, 0, 0, 5));
    SceneObject* b = scene.AddObject(SceneObject::SceneObjectFromCode("b", 0, 0, 0, 5));
    SceneObject* c = scene.AddObject(SceneObject::SceneObjectFromCode("c", 0, 0, 0, 5));
    a->AttachChild(b);
    b->AttachChild(c);
    c->AttachChild(a);  // would close a loop
    a->AttachChild(a);
    EXPECT_EQ(c->ChildCount(), 0);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_FALSE(a->hasParent);
    a->SetPosition(1, 2, 3);  // recursion ends
    EXPECT_EQ(c->position.z, 3.0);
}

TEST(SceneObject, OnlySetRenderModeAndAddObjectTurnOnTheDepthBuffer) {
    Scene scene;
    SceneObject* a = scene.AddObject(SceneObject::SceneObjectFromCode("a", 0, 0, 0, 0));
    a->SetRender(2304, 256, 512);
    EXPECT_FALSE(scene.usesDepthBuffer);
    EXPECT_EQ(a->renderMode, 2304);
    EXPECT_EQ(a->cullMode, 256);
    EXPECT_EQ(a->renderLevel, 512);
    a->SetRenderMode(1024);
    EXPECT_FALSE(scene.usesDepthBuffer);
    a->SetRenderMode(2304);
    EXPECT_TRUE(scene.usesDepthBuffer);

    Scene other;
    auto b = SceneObject::SceneObjectFromCode("b", 0, 0, 0, 0);
    b->SetRender(2048, 256, 512);
    other.AddObject(std::move(b));
    EXPECT_TRUE(other.usesDepthBuffer);
}

TEST(Scene, PrepareSceneSizesTheMergedArraysForEveryObject) {
    Scene scene;
    scene.AddObject(SceneObject::SceneObjectFromCode("a", 4, 2, 4, 0));
    scene.AddObject(SceneObject::SceneObjectFromCode("b", 441, 800, 0, 0));
    scene.PrepareScene();
    EXPECT_EQ(scene.mergedVertices.size(), 445u);
    EXPECT_EQ(scene.mergedFaces.size(), 802u);
    EXPECT_EQ(scene.mergedTexVertices.size(), 4u);
}

}  // namespace
