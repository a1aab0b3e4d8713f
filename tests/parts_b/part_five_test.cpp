#include <gtest/gtest.h>

#include <algorithm>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "gfx/framebuffer.h"
#include "parts/part_five.h"

namespace {

// A background whose every texel names its own column and row.
uint32_t Texel(uint32_t col, uint32_t row) { return (row << 12) | col; }

struct PartFiveTest : ::testing::Test {
    PixelBlock block;
    PartFive part;
    void SetUp() override {
        SeedRandom(31337);
        FrameSeconds = 0;
        part.Setup();
        for (uint32_t r = 0; r < 600; ++r)
            for (uint32_t c = 0; c < 1024; ++c) part.background[r * 1024 + c] = Texel(c, r);
    }
    uint32_t At(int x, int y) const { return block.Frame()[y * 512 + x]; }
};

TEST_F(PartFiveTest, ZoomedBackgroundWindowAtBothEndsOfTheZoom) {
    part.DrawZoomedBackground(132000);  // zoom 4: 128 x 75 texels around the centre
    EXPECT_EQ(At(0, 42), Texel(448, 262));
    EXPECT_EQ(At(3, 42), Texel(448, 262));  // each texel four times along a row
    EXPECT_EQ(At(4, 42), Texel(449, 262));
    EXPECT_EQ(At(0, 43), Texel(448, 262));  // start row 262.5: row 262 covers two screen rows
    EXPECT_EQ(At(0, 44), Texel(448, 263));
    EXPECT_EQ(At(511, 341), Texel(575, 337));
    EXPECT_EQ(At(0, 41), 0u);  // the letterbox bands are not written

    part.DrawZoomedBackground(158000);  // zoom 0.5: the whole picture at half size
    EXPECT_EQ(At(0, 42), Texel(0, 0));
    EXPECT_EQ(At(511, 341), Texel(1022, 598));
    EXPECT_EQ(At(0, 342), 0u);
}

TEST_F(PartFiveTest, ChainFollowsInSubStepsOfAtMostFortyMilliseconds) {
    part.chain[0].x = 90;  // ring 1 chases ring 0's position
    FrameSeconds = 0.1;
    part.UpdateChain();
    double x = 0;
    for (double h : {0.04, 0.04, 0.1 - 0.04 - 0.04}) x += (90 - x) * 0.2 * h * 40;
    EXPECT_EQ(part.chain[1].x, x);

    // The head chases its target with one difference for the whole frame.
    part.chainTarget[0] = 100;
    part.chainTarget[1] = 0;
    part.chain[0].x = 0;
    part.ChaseHead(140000);
    double hx = 0;
    for (double h : {0.04, 0.04, 0.1 - 0.04 - 0.04}) hx += 100 * 0.2 * h * 10;
    EXPECT_EQ(part.chain[0].x, hx);
}

TEST_F(PartFiveTest, CuesPickTheirTargetsAndPairFourIsNeverChosen) {
    FrameSeconds = 0;
    struct Case { int32_t t; double x, y; } cases[] = {
        {146000, 0, 0},                                      // before the first cue: (0, 0)
        {147000, 0, -200},                                   // cue 1
        {148000, 0, -200},                                   // between cues the target stays
        {149000, part.targetX[0], part.targetY[0]},
        {150500, part.targetX[1], part.targetY[1]},
        {152000, part.targetX[2], part.targetY[2]},
        {154000, part.targetX[3], part.targetY[3]},
        {156000, part.targetX[5], part.targetY[5]},          // cue 6 skips pair 4
        {159000, 0, 0},
    };
    part.chainTarget[0] = part.chainTarget[1] = 0;
    for (const Case& c : cases) {
        part.ChaseHead(c.t);
        EXPECT_EQ(part.chainTarget[0], c.x) << c.t;
        EXPECT_EQ(part.chainTarget[1], c.y) << c.t;
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_GE(part.targetX[k], -300);
        EXPECT_LE(part.targetX[k], 299);
        EXPECT_EQ(part.targetX[k], TruncToInt32(part.targetX[k]));
    }
}

TEST_F(PartFiveTest, ChainSpritesFollowTheDepthButKeepTheirSize) {
    // Every ring of the chain at x = 100 with all points turned to (0, 0, z): the 95 sprites
    // fall on one square, whose place follows the chain depth and whose side only z sets.
    part.glowImage.pixels.assign(256 * 256, 0x00FFFFFFu);
    struct Case { int32_t t; double z; int x, y, side; } cases[] = {
        {132000, 0, 243, 167, 50},    // depth 2048: 100 * 256 / 2048 + 256 = 268.5
        {142000, 0, 281, 167, 50},    // depth 512 from the end of the approach on
        {150000, 0, 281, 167, 50},
        {132000, -60, 238, 162, 60},  // nearer points grow: (300 + 60) / 6
        {142000, -60, 282, 162, 60},
    };
    for (const Case& c : cases) {
        for (int n = 1; n < PartFive::kRings; ++n) {
            part.chain[n].x = 100;
            part.chain[n].y = part.chain[n].z = 0;
            for (auto& pt : part.chain[n].points) pt.turned = {0, 0, c.z};
        }
        std::fill(block.Frame(), block.Frame() + kScreenPixels, 0u);
        part.DrawChain(c.t);
        int left = 512, top = 384, right = -1, bottom = -1;
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x)
                if (At(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                              bottom = std::max(bottom, y);
        EXPECT_EQ(left, c.x) << c.t << " z " << c.z;
        EXPECT_EQ(top, c.y) << c.t << " z " << c.z;
        EXPECT_EQ(right - left + 1, c.side) << c.t << " z " << c.z;
        EXPECT_EQ(bottom - top + 1, c.side) << c.t << " z " << c.z;
    }
}

TEST_F(PartFiveTest, SwimmersAreDrawnAfterTheFadeAndTheLetterboxClear) {
    // At 132001 the fade-in level is 0: the landscape and the chain are black. One swimmer in
    // the middle of the picture and one up in the top band still show; the rest are far below.
    for (auto& s : part.swimmers) s = {0, 5000, 0, -4, 0};
    part.swimmers[0].y = 0;
    part.swimmers[1].y = -360;  // its body lands in rows 0 ... 41
    part.Draw(132001);
    auto lit = [&](int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 512; ++x)
                if (At(x, y) & 0xFFFFFF) return true;
        return false;
    };
    EXPECT_TRUE(lit(42, 341));
    EXPECT_TRUE(lit(0, 41));
    EXPECT_FALSE(lit(342, 383));
}

TEST(PartFiveSetup, DrawsSixtyTwoNumbersFromTheSharedSequence) {
    PixelBlock block;
    SeedRandom(12345);
    PartFive part;
    part.Setup();
    const uint32_t after = RandomSeed();
    SeedRandom(12345);
    for (int i = 0; i < 10 * 5 + 12; ++i) Random();
    EXPECT_EQ(after, RandomSeed());
    // The first swimmer's place comes from the first five draws.
    SeedRandom(12345);
    const double x = (Random() * kRandomScale - 0.5) * 1024;
    EXPECT_EQ(part.swimmers[0].x, x);
}

}  // namespace
