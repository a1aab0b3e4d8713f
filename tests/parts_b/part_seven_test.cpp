#include <gtest/gtest.h>

#include <cmath>

#include "core/clock.h"
#include "core/random.h"
#include "core/resource.h"
#include "gfx/framebuffer.h"
#include "parts/part_seven.h"

namespace {

const ResourceEntry kNoResources[] = {{"NONE", 0, nullptr, nullptr, 0, 0}};

struct PartSevenTest : ::testing::Test {
    PixelBlock block;
    PartSeven part;
    void SetUp() override {
        SetResourceTable(kNoResources, 1);
        SeedRandom(31337);
        FrameSeconds = 0;
        part.Setup();
    }
    void TearDown() override { SetResourceTable(nullptr, 0); }
    uint32_t At(int x, int y) const { return block.Frame()[y * 512 + x]; }
};

TEST_F(PartSevenTest, ZoomPaintingAtTwoDoublesTheCentreOfThePainting) {
    for (uint32_t r = 0; r < 768; ++r)
        for (uint32_t c = 0; c < 1024; ++c) part.painting[r * 1024 + c] = (r << 12) | c;
    part.ZoomPainting(2, 0);
    EXPECT_EQ(At(0, 42), (225u << 12) | 384);
    EXPECT_EQ(At(1, 43), (225u << 12) | 384);
    EXPECT_EQ(At(2, 42), (225u << 12) | 385);
    EXPECT_EQ(At(0, 44), (226u << 12) | 384);
    EXPECT_EQ(At(511, 341), (374u << 12) | 639);

    part.ZoomPainting(0.5, 84);  // the end of the zoom and scroll: every second pixel
    EXPECT_EQ(At(0, 42), (84u << 12) | 0);
    EXPECT_EQ(At(511, 341), ((84u + 598) << 12) | 1022);
}

TEST_F(PartSevenTest, TunnelMapAndRings) {
    EXPECT_EQ(part.tunnelMap[128 * 256 + 129], (127 << 8) | 184);  // x = 1, y = 0
    EXPECT_EQ(part.tunnelMap[128 * 256 + 128], 127 << 8);          // the centre: infinite depth gives 0

    part.TurnRings(0, 0, 0);
    for (const auto& p : part.rings) {
        EXPECT_EQ(p.turned.x, p.base.x);
        EXPECT_EQ(p.turned.y, p.base.y);
        EXPECT_EQ(p.turned.z, p.base.z);
    }
    EXPECT_NEAR(part.rings[4].turned.x, 0, 1e-9);
    EXPECT_NEAR(part.rings[4].turned.y, 60, 1e-9);
    EXPECT_NEAR(part.rings[20].turned.y, 0, 1e-9);
    EXPECT_NEAR(part.rings[20].turned.z, 60, 1e-9);
}

TEST_F(PartSevenTest, RingPointAtMinusTenIsDrawnInThePassBeforeTheSphereOnly) {
    Image white;
    white.width = white.height = 4;
    white.pixels.assign(16, 0x00FFFFFFu);
    for (auto& p : part.rings) p.turned = {0, 0, 1e9};  // far off: drawn nowhere visible
    part.rings[0].turned = {0, 0, -10};
    part.DrawRingGlows(block.Frame(), 1, 0, 0, white, 100);
    for (int i = 0; i < kScreenPixels; ++i) ASSERT_EQ(block.Frame()[i], 0u);
    part.DrawRingGlows(block.Frame(), 0, 0, 0, white, 100);
    // e = 24 - (-10 + 10) * 0.2 = 24: a 48-pixel square around (256, 196).
    EXPECT_EQ(At(256 - 24, 196 - 24), 0x00FFFFFFu);
    EXPECT_EQ(At(256 + 23, 196 + 23), 0x00FFFFFFu);
    EXPECT_EQ(At(256 + 24, 196), 0u);
}

TEST_F(PartSevenTest, OpeningFlashAddsOneNinetyTwoAndTheTargetComesBack) {
    part.Draw(186701);
    EXPECT_EQ(At(0, 0), 0xC0C0C0C0u);      // letterbox cleared, then brightened by 192
    EXPECT_EQ(At(511, 383), 0xC0C0C0C0u);
    EXPECT_EQ(Framebuffer, block.Frame());
    EXPECT_EQ(FramebufferWidth, 512);
    EXPECT_EQ(FramebufferHeight, 384);
}

TEST_F(PartSevenTest, NoiseAndTunnelMixOnTheArmScreen) {
    for (auto& p : part.tunnelTexture) p = 0x00FF0000u;
    part.DrawTunnel(0, 0);
    for (int k = 0; k < PartSeven::kTexels; ++k) part.noise[k] = 0x00101010u;
    part.MixNoise(128);
    // red (255 * 128) >> 8 = 127 plus noise (16 * 127) >> 8 = 7 in every byte of colour
    EXPECT_EQ(part.screen[0], 0x00860707u);
    part.MixNoise(255);
    EXPECT_EQ(part.screen[0], 0x00850606u);  // at 255 the noise adds nothing and the picture loses 1/256
}

// Faces of the arm's scene handed to the rasteriser, and the screen row of the first corner.
int gArmFaces = 0;
double gArmRow = 0;
void CountArmFace(Scene&, const Vertex& a, const Vertex&, const Vertex&, const Vertex&, int32_t) {
    if (gArmFaces++ == 0) gArmRow = a.screenY;
}

TEST(PartSevenArm, ArrivesAfter193500AndLeavesUpwardFrom211400) {
    // The show's own arm; without frame time its pose depends on the music time alone.
    PixelBlock block;
    SeedRandom(31337);
    FrameSeconds = 0;
    PartSeven part;
    part.Setup();
    ASSERT_NE(part.armScene->FindObject("display"), nullptr);
    part.armScene->SetDrawFaceHook(CountArmFace);
    struct Case { int32_t t; bool drawn; int32_t shift; } cases[] = {
        {193500, false, 0},
        {199000, true, -100},  // arrived and unfolded
        {211400, true, -100},  // the leave has not begun
        {212000, true, -127},  // -100 - 0.09 * 300
        {213000, true, -292},
        {213399, true, -399},
    };
    double restRow = 0;
    for (const Case& c : cases) {
        gArmFaces = 0;
        part.Draw(c.t);
        EXPECT_EQ(gArmFaces > 0, c.drawn) << c.t;
        if (c.shift == -100) restRow = gArmRow;
        if (c.drawn) {
            EXPECT_NEAR(gArmRow - restRow, c.shift + 100, 1e-9) << c.t;
        }
    }
    gArmFaces = 0;
    part.Draw(193501);  // the first frame of the arrival
    EXPECT_GT(gArmFaces, 0);
}

}  // namespace
