// The meshes drawn by the engine as their scenes draw them land where the scenes expect them.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/framebuffer.h"
#include "tests/meshes/mesh_test_util.h"

namespace {

struct Target {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(512 * 384, 0u);
    Target() { SetDrawingTarget(pixels.data(), 512, 384); }
    ~Target() { SetDrawingTarget(nullptr, 0, 0); }
    bool Drawn(int x, int y) const { return pixels[y * 512 + x] != 0; }
    // Bounding box of the drawn pixels.
    int left = 512, right = -1, top = 384, bottom = -1;
    void Measure() {
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x)
                if (Drawn(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
    }
};

const std::vector<uint32_t> kGrey(1024 * 256, 0x808080u);

void Texture(Scene& s) {
    for (int i = 0; i < s.ObjectCount(); ++i) {
        s.objects[i]->SetTexture(kGrey.data());
        s.objects[i]->SetColorRamp(kGrey.data());
    }
}

// Scene seven's sphere at its starting camera distance: a disc about 80 pixels in radius
// around the centre, drawn from its outside.
TEST(MeshRender, SphereIsADiscAtTheCentre) {
    Target t;
    auto s = LoadGenerated(238, 1280, 512, 256);
    Texture(*s);
    s->light = {-1, -1, -1};
    s->PrepareScene();
    s->cameraDistance = 128;
    s->BeginFrame();
    s->RotateScene(10, 10, 10);
    s->RenderScene(0, 0);
    t.Measure();
    EXPECT_NEAR(t.right - t.left, 2 * 40 * 256 / 128, 8);
    EXPECT_NEAR(t.bottom - t.top, 2 * 40 * 256 / 128, 8);
    EXPECT_NEAR((t.left + t.right) / 2, 256, 2);
}

// Scene two's paddle at rest (shift 125, 100) after its spin and tilt: right of the centre,
// inside the picture area.
TEST(MeshRender, PaddleLandsRightOfCentreInsideThePicture) {
    Target t;
    auto s = LoadGenerated(209, 1024, 256, 512);
    Texture(*s);
    s->PrepareScene();
    s->cameraDistance = 40;
    for (double spin = 0; spin < 64; spin += 4) {  // a quarter turn: the square repeats
        std::fill(t.pixels.begin(), t.pixels.end(), 0u);
        t.left = 512, t.right = -1, t.top = 384, t.bottom = -1;
        s->BeginFrame();
        s->RotateScene(0, 0, spin);
        s->RotateScene(-48, -16, 0);
        s->RenderScene(125, 100);
        t.Measure();
        EXPECT_TRUE(t.Drawn(381, 292));
        EXPECT_GE(t.top, 42) << spin;
        EXPECT_LE(t.bottom, 341) << spin;
        EXPECT_GT(t.right - t.left, 90) << spin;
        EXPECT_LT(t.right, 512) << spin;
    }
}

// Scene four at mid-scene (depth offset -350): the figure, centred, about three times its
// half-size picture; its head near the top of the picture, the ring's mountains behind it.
TEST(MeshRender, WalkerCentredAtMidSceneWithTheRingBehind) {
    Target t;
    auto s = LoadGenerated(219, 2048, 512, 256);
    Texture(*s);
    SceneObject* sky = s->FindObject("skyline");
    sky->SetRenderMode(768);
    sky->SetRenderLevel(768);
    for (TexVertex& tv : sky->texVertices) tv.u *= 4;
    s->PrepareScene();
    s->cameraDistance = 512;
    s->BeginFrame();
    sky->SetOffset(0, 0, -350);
    s->RotateScene(0, 0, 0);
    s->RenderScene(0, 150);
    // Above the figure's head the ring; the sky above the ring's top stays empty.
    EXPECT_TRUE(t.Drawn(256, 200));
    EXPECT_TRUE(t.Drawn(40, 200));
    EXPECT_FALSE(t.Drawn(256, 45));
    // The figure: its head near row 342 - 164 * 256 / 162 = 83, torso at the centre column.
    bool head = false;
    for (int y = 75; y < 100; ++y) head = head || t.Drawn(256, y);
    EXPECT_TRUE(head);
}

}  // namespace
