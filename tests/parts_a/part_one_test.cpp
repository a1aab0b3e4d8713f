// Scene one: the fairies' random layout, the pan and fade tracks, the first titles and the
// fairies' first frame.
#include "core/trig.h"
#include "parts/part_one.h"

#include <cmath>

#include "core/angles.h"
#include "gfx/pixels.h"
#include "parts_a_fixture.h"

namespace {

class PartOneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        FrameSeconds = 0.0;  // the clock has not ticked while the scenes are set up
        part.Setup();
        FrameSeconds = 1.0 / 60;
    }
    int32_t V(int32_t id, int32_t t) const { return TruncToInt32(part.tracks.TrackValue(id, t)); }
    PartOne part;
};

uint32_t SeedAfterDraws(uint32_t seed, int n) {
    while (n-- > 0) seed = seed * 214013u + 2531011u;
    return seed;
}

TEST_F(PartOneTest, SetupReseedsAndDrawsFourNumbersPerFairy) {
    const PartOne::Fairy& f = part.fairies[0];
    EXPECT_EQ(f.velocity.x, -0.7517014069032868);
    EXPECT_EQ(f.velocity.y, -0.5040437025055696);
    EXPECT_EQ(f.velocity.z, -3.253444776757103);
    EXPECT_EQ(f.wingPhase, 131.0);
    for (const PartOne::Fairy& g : part.fairies) {
        EXPECT_EQ(g.position.x, 0.0);
        EXPECT_EQ(g.position.z, 256.0);
        EXPECT_NE(g.velocity.x, 0.0);
        EXPECT_LT(g.velocity.y, 0.0);
        EXPECT_LT(g.velocity.z, 0.0);
    }
    // No number in this sequence is redrawn, so exactly 80 draws follow the seeding.
    EXPECT_EQ(RandomSeed(), SeedAfterDraws(31337, 80));
}

struct PanCase {
    int32_t t;
    int32_t row;        // track 258
    int32_t fadeIn;     // track 256
    int32_t fadePhase;  // phase of track 256
};

TEST_F(PartOneTest, PanRowAndFadeFollowTheMusic) {
    const PanCase cases[] = {
        {1, 979, 0, 0},
        {5000, 969, 127, 0},      // 980 - 980 * (5000 / 48500)^2
        {10000, 938, 255, 1},
        {48500, 0, 255, 1},
        {53399, 0, 255, 1},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(V(258, c.t), c.row);
        EXPECT_EQ(V(256, c.t), c.fadeIn);
        EXPECT_EQ(part.tracks.TrackPhase(256, c.t), c.fadePhase);
    }
}

TEST_F(PartOneTest, FirstTitleFlickersInUnderItsEnvelope) {
    // At 11831 the saw-tooth is at the end of its first tooth (255) and the envelope at 8.
    EXPECT_EQ(part.tracks.TrackPhase(512, 11831), 0);
    EXPECT_EQ(V(512, 11831), 255);
    EXPECT_EQ(V(513, 11831), 8);
    EXPECT_EQ((V(512, 11831) * V(513, 11831)) >> 8, 7);
    EXPECT_EQ(part.tracks.TrackPhase(512, 11800), -1);
    EXPECT_EQ(part.tracks.TrackPhase(512, 14776), 1);
}

TEST_F(PartOneTest, PictureAreaShowsThePanRowAtTheFadeLevel) {
    part.background.resize(512 * 1280);
    for (size_t i = 0; i < part.background.size(); ++i) part.background[i] = 0x00FFFFFFu - static_cast<uint32_t>(i);
    part.Draw(1);
    for (int i = 0; i < kScreenPixels; ++i) ASSERT_EQ(block.Frame()[i], 0u) << i;  // fade level 0

    part.Draw(5000);
    for (int x : {0, 17, 511}) {
        EXPECT_EQ(Pixel(x, 42), ScaleLevel(part.background[969 * 512 + x], 127));
        EXPECT_EQ(Pixel(x, 341), ScaleLevel(part.background[(969 + 299) * 512 + x], 127));
        EXPECT_EQ(Pixel(x, 41), 0u);
        EXPECT_EQ(Pixel(x, 342), 0u);
    }
    EXPECT_TRUE(SparesUntouched());
}

TEST_F(PartOneTest, FairiesStartFromTheBirthPointOnTheFrameAfter41000) {
    const PartOne::Fairy before = part.fairies[3];
    part.Draw(41000);
    EXPECT_EQ(part.fairies[3].position.z, 256.0);
    EXPECT_EQ(part.fairies[3].wingPhase, before.wingPhase);

    part.Draw(41001);
    const PartOne::Fairy& f = part.fairies[3];
    EXPECT_EQ(f.position.x, 0.0 + FrameSeconds * before.velocity.x * 20);
    EXPECT_EQ(f.position.z, 256.0 + FrameSeconds * before.velocity.z * 20);
    EXPECT_EQ(f.wingPhase, before.wingPhase + FrameSeconds * 160);
    // The frame drew the fairy where it was born: the offset holds the position before the move.
    const SceneObject* root = part.rigs[3].root;
    ASSERT_NE(root, nullptr);
    const int32_t half = V(258, 41001) / 2;
    EXPECT_EQ(root->offset.x, 0.0);
    EXPECT_EQ(root->offset.y, 0.0 + 125 + 4 * Sin((before.wingPhase + 32) * kSceneAngle2) - half);
    EXPECT_EQ(root->offset.z, 256.0);
    EXPECT_TRUE(SparesUntouched());
}

}  // namespace
