// Scene two: fire level and paddle rise over the music, the fire spans, the sparks' bounce and
// their edge test, the panorama window.
#include "parts/part_two.h"

#include <cmath>

#include "parts_a_fixture.h"

namespace {

class PartTwoTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        part.Setup();
        part.fireTexture.resize(256 * 256);
        for (uint32_t i = 0; i < 256 * 256; ++i) part.fireTexture[i] = i + 1;  // texel (c, r) = r * 256 + c + 1
    }
    int32_t V(int32_t id, int32_t t) const { return TruncToInt32(part.tracks.TrackValue(id, t)); }
    const uint32_t* LayerRow(int row) const { return part.fireLayer.pixels.data() + row * 512; }
    void ClearLayer() { std::fill(part.fireLayer.pixels.begin(), part.fireLayer.pixels.end(), 0u); }
    PartTwo part;
};

TEST_F(PartTwoTest, FireLevelRestsAt53AndFlaresFourTimes) {
    const struct {
        int32_t t, level;
    } cases[] = {
        {53400, 53},  // no flare is in its span yet
        {55150, 247}, // the top of a flare: 247.99999999999994
        {56900, 53},  // between flares
        {61350, 247}, {66750, 247}, {74750, 247},
        {63200, 53}, {79999, 53},
    };
    for (const auto& c : cases) EXPECT_EQ(part.FireLevel(c.t), c.level) << c.t;
    EXPECT_EQ(part.tracks.TrackValue(1024, 55150), 247.99999999999994);
}

TEST_F(PartTwoTest, PaddleRisesFrom500To100Between59600And69600) {
    const struct {
        int32_t t, dy;
    } cases[] = {{53401, 500}, {59599, 500}, {59600, 500}, {64600, 200}, {69600, 100}, {79999, 100}};
    for (const auto& c : cases) EXPECT_EQ(V(1280, c.t), c.dy) << c.t;
}

TEST_F(PartTwoTest, FadeInIsBlackForItsFirstThreeMilliseconds) {
    EXPECT_EQ(V(256, 53403), 0);
    EXPECT_EQ(V(256, 53404), 1);
    EXPECT_EQ(part.tracks.TrackPhase(512, 77999), -1);  // the scene is scaled by 255 until the fade-out
    EXPECT_EQ(V(512, 77999), 255);
}

TEST_F(PartTwoTest, FireSpanRunsInclusiveAndWrapsNegativeRows) {
    ClearLayer();
    part.DrawFireSpan(20, 200, 5, 0, -3, 255, 300);
    const uint32_t* row = LayerRow(5);
    EXPECT_EQ(row[19], 0u);
    EXPECT_EQ(row[20], 253u * 256 + 0 + 1);  // v = -3 wraps to texture row 253
    EXPECT_NE(row[200], 0u);
    EXPECT_EQ(row[201], 0u);
    // du = 255 * 65536 / 180 = 92842 (truncated), so the last texel column is 254.
    EXPECT_EQ((row[200] - 1) & 255u, 254u);
    EXPECT_EQ(LayerRow(4)[100], 0u);
    EXPECT_EQ(LayerRow(6)[100], 0u);
}

TEST_F(PartTwoTest, FireSpanWithEndsExchangedDrawsTheSamePixels) {
    ClearLayer();
    part.DrawFireSpan(200, 20, 7, 255, 300, 0, -3);
    const std::vector<uint32_t> swapped(LayerRow(7), LayerRow(7) + 512);
    ClearLayer();
    part.DrawFireSpan(20, 200, 7, 0, -3, 255, 300);
    EXPECT_EQ(std::vector<uint32_t>(LayerRow(7), LayerRow(7) + 512), swapped);

    ClearLayer();
    part.DrawFireSpan(64, 64, 7, 0, 0, 255, 255);  // no width: nothing
    for (uint32_t p : part.fireLayer.pixels) ASSERT_EQ(p, 0u);
}

TEST_F(PartTwoTest, FireSpanPastTheLayerEdgesIsClipped) {
    ClearLayer();
    part.DrawFireSpan(-40, 700, 383, 0, 0, 255, 0);
    const uint32_t* row = LayerRow(383);
    for (int x = 0; x < 512; ++x) ASSERT_NE(row[x], 0u) << x;
    // Column 0 samples where the whole run would be 40 pixels in: u = 40 * (255 * 65536 / 740).
    EXPECT_EQ(row[0], (40u * (255u * 65536u / 740u) >> 16) + 1);
    EXPECT_EQ(LayerRow(382)[511], 0u);
}

TEST_F(PartTwoTest, SparkWithADrawOfZeroNeverRisesAndRestartsAtItsFourthLanding) {
    SeedRandom(SeedBeforeZeroDraw());
    part.ResetSpark(7);
    const PartTwo::Spark& s = part.sparks[7];
    EXPECT_EQ(s.vy, 0.0);
    EXPECT_EQ(s.bounceSpeed, 0.0);

    int landings = 0;
    for (int frame = 0; frame < 10000 && landings < 4; ++frame) {
        const int32_t bounces = s.bounces;
        part.RotateSparks(16, 0, -8);
        part.DrawSparks(100);
        if (s.bounces != bounces) ++landings;
        if (landings < 4) {
            EXPECT_GE(s.y, -1.0);       // put back just above the floor, never thrown up
            EXPECT_GE(s.vy, 0.0);
        }
    }
    EXPECT_EQ(landings, 4);
    EXPECT_EQ(s.bounces, 0);  // restarted
    EXPECT_EQ(s.y, 0.0);
    EXPECT_EQ(s.x, 0.0);
    EXPECT_TRUE(SparesUntouched());
}

TEST_F(PartTwoTest, SparkCentredOnTheTargetEdgeIsNotDrawn) {
    part.sparkImage.width = part.sparkImage.height = 16;
    part.sparkImage.pixels.assign(256, 0x00010101u);
    auto drawnWith = [&](double viewX, double viewY) {
        for (PartTwo::Spark& s : part.sparks) s = PartTwo::Spark{0, -1e9, 0, -1, 0, 0, 0, 0, 0, 0, 0};
        part.sparks[0].viewX = viewX;
        part.sparks[0].viewY = viewY;
        std::fill(block.Frame(), block.Frame() + kScreenPixels, 0u);
        part.DrawSparks(0);
        uint64_t sum = 0;
        for (int i = 0; i < kScreenPixels; ++i) sum += block.Frame()[i];
        return sum != 0;
    };
    EXPECT_FALSE(drawnWith(128, 0));   // sx = 504
    EXPECT_TRUE(drawnWith(127, 0));    // sx = 503
    EXPECT_FALSE(drawnWith(-376, 0));  // sx = 0
    EXPECT_TRUE(drawnWith(-375, 0));   // sx = 1: its left columns hang off the target
    EXPECT_FALSE(drawnWith(0, 184));   // sy = 376
    EXPECT_FALSE(drawnWith(0, -192));  // sy = 0
    EXPECT_TRUE(SparesUntouched());
}

TEST_F(PartTwoTest, PanoramaWindowStartsAtTheTrackColumn) {
    part.panorama.resize(1600 * 300);
    for (size_t i = 0; i < part.panorama.size(); ++i) part.panorama[i] = static_cast<uint32_t>(i);
    part.CopyPanorama(1088);
    EXPECT_EQ(Pixel(0, 42), 1088u);
    EXPECT_EQ(Pixel(511, 42), 1599u);
    EXPECT_EQ(Pixel(0, 341), 299u * 1600 + 1088);
    EXPECT_EQ(Pixel(0, 41), 0u);
    EXPECT_EQ(Pixel(0, 342), 0u);
}

}  // namespace
