#include <gtest/gtest.h>

#include <algorithm>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/resource.h"
#include "gfx/framebuffer.h"
#include "parts/part_eight.h"

namespace {

const ResourceEntry kNoResources[] = {{"NONE", 0, nullptr, nullptr, 0, 0}};

Image Filled(int32_t w, int32_t h, uint32_t colour) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h, colour);
    return image;
}

struct PartEightTest : ::testing::Test {
    PixelBlock block;
    PartEight part;
    void SetUp() override {
        SetResourceTable(kNoResources, 1);
        SeedRandom(31337);
        FrameSeconds = 0;
        part.Setup();
        ResetPictures();
    }
    // Black pictures of the real sizes, and a black frame.
    void ResetPictures() {
        std::fill(block.Frame(), block.Frame() + kScreenPixels, 0u);
        const int first[7] = {52, 47, 46, 49, 45, 53, 48};  // heights of 252, 254, 251, 255, 253, 250, 249
        const int second[5] = {42, 52, 46, 48, 48};         // heights of 257, 260, 259, 258, 256
        for (int i = 0; i < 7; ++i) part.firstGroup[i] = Filled(256, first[i], 0);
        for (int i = 0; i < 5; ++i) part.secondGroup[i] = Filled(256, second[i], 0);
        part.caption = Filled(266, 80, 0);
        part.titleCard = Filled(355, 178, 0);
    }
    void TearDown() override { SetResourceTable(nullptr, 0); }
    uint32_t At(int x, int y) const { return block.Frame()[y * 512 + x]; }
    // The first row and column where the frame is lit.
    void FirstLit(int* x, int* y) const {
        for (int r = 0; r < 384; ++r)
            for (int c = 0; c < 512; ++c)
                if (At(c, r)) { *x = c; *y = r; return; }
        *x = *y = -1;
    }
};

TEST_F(PartEightTest, TextLinesLandOnTheirRows) {
    const int firstRows[7] = {42, 86, 125, 163, 204, 241, 286};
    for (int k = 0; k < 7; ++k) {
        ResetPictures();
        part.firstGroup[k] = Filled(256, part.firstGroup[k].height, 0x00FFFFFFu);
        part.DrawTextAndCards(220300 + 1000 * k + 2500);  // line k at the top of its fade
        int x, y;
        FirstLit(&x, &y);
        EXPECT_EQ(x, 0) << k;
        EXPECT_EQ(y, firstRows[k]) << k;
    }
    const int secondRows[5] = {64, 98, 142, 180, 220};
    for (int k = 0; k < 5; ++k) {
        ResetPictures();
        part.secondGroup[k] = Filled(256, part.secondGroup[k].height, 0x00FFFFFFu);
        part.DrawTextAndCards(230200 + 1000 * k + 2500);
        int x, y;
        FirstLit(&x, &y);
        EXPECT_EQ(y, secondRows[k]) << k;
    }
}

TEST_F(PartEightTest, CaptionAndCardAreCentredAndTheCardHoldsAt254) {
    part.caption = Filled(266, 80, 0x00FFFFFFu);
    part.DrawTextAndCards(242500);
    int x, y;
    FirstLit(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 152);

    ResetPictures();
    part.titleCard = Filled(355, 178, 0x00FFFFFFu);
    part.DrawTextAndCards(252000);  // after the card's quarter wave it holds 254
    FirstLit(&x, &y);
    EXPECT_EQ(x, 79);
    EXPECT_EQ(y, 103);
    EXPECT_EQ(At(79, 103), 0x00FDFDFDu);  // white at level 254
}

TEST_F(PartEightTest, TheFigureShowsOnlyDuringItsHops) {
    struct Case { int32_t t; bool on; } cases[] = {
        {231000, false}, {231001, true}, {245999, true}, {246000, false}, {252999, false},
    };
    for (const Case& c : cases) EXPECT_EQ(part.tracks.TrackPhase(1024, c.t) == 0, c.on) << c.t;
}

TEST_F(PartEightTest, BackgroundPansUpToTheTopUnderTheFadeOut) {
    auto bg = [](uint32_t row) { return 0x00800000u | (row & 0xFF) << 8 | row >> 8; };
    for (size_t i = 0; i < part.background.size(); ++i) part.background[i] = bg(static_cast<uint32_t>(i / 512));
    part.Draw(243000);  // the pan has reached row 0; the fade-out (from 240000) is at level 196
    EXPECT_EQ(At(0, 42), ScaleLevel(bg(0), 196));
    EXPECT_EQ(At(511, 341), ScaleLevel(bg(299), 196));
    EXPECT_EQ(At(0, 41), 0u);
    EXPECT_EQ(At(0, 342), 0u);

    part.Draw(216000);  // after the fade-in, the view is still in the lower half
    const int32_t row = TruncToInt32(part.tracks.TrackValue(768, 216000));
    EXPECT_GT(row, 150);
    EXPECT_EQ(At(0, 42), bg(row));
}

int gFigureFaces = 0;
void CountFigureFace(Scene&, const Vertex&, const Vertex&, const Vertex&, const Vertex&, int32_t) { ++gFigureFaces; }

// True when every vertex of the object is where the stored pose has it.
bool AtRest(const SceneObject& o) {
    for (int32_t k = 0; k < o.VertexCount(); ++k) {
        const Vertex& v = o.vertices[k];
        if (v.pos.x != v.base.x || v.pos.y != v.base.y || v.pos.z != v.base.z) return false;
    }
    return true;
}

TEST(PartEightFigure, DrawnOnlyDuringItsHopsAndInTheStoredPoseBetweenWindows) {
    // The show's own figure, through the whole Draw.
    PixelBlock block;
    FrameSeconds = 0;
    PartEight part;
    part.Setup();
    const SceneObject* arm = part.scene->FindObject("left arm");
    const SceneObject* leg = part.scene->FindObject("right bottom leg");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(leg, nullptr);
    part.scene->SetDrawFaceHook(CountFigureFace);
    struct Case { int32_t t; bool drawn; bool armAtRest; } cases[] = {
        {231000, false, true},
        {231001, true, false},   // the jump: arms swing up
        {233999, true, false},
        {234000, true, true},    // between the jump and the walk: stored pose
        {234001, true, false},   // the walk
        {245999, true, false},   // the second wave
        {246000, false, true},   // the last hop has ended
        {252999, false, true},
    };
    for (const Case& c : cases) {
        gFigureFaces = 0;
        part.Draw(c.t);
        EXPECT_EQ(gFigureFaces > 0, c.drawn) << c.t;
        if (c.drawn) {
            EXPECT_EQ(AtRest(*arm), c.armAtRest) << c.t;
        }
        if (c.t == 234000) {
            EXPECT_TRUE(AtRest(*leg));
        }
    }
}

}  // namespace
