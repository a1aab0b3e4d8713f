// Scene four: the firefly trails' layout and the world's turn, slide and depth over the scene.
#include "parts/part_four.h"

#include "parts_a_fixture.h"

namespace {

// Each test calls Setup itself, since the layout test has to seed the generator first.
class PartFourTest : public SceneTest {
protected:
    PartFour part;
};

TEST_F(PartFourTest, FireflyTrailsStretchBackAlongTheirDrift) {
    SeedRandom(4242);
    part.Setup();
    // Seeding again lets the test replay the numbers Setup drew and derive the expected layout
    // from them.
    SeedRandom(4242);
    for (int g = 0; g < 3; ++g) {
        double r[7];
        // Filled in Setup's drawing order; r[2] and r[5] go unchecked but must still be drawn, or
        // the next trails would read shifted numbers.
        for (double& x : r) x = Random() * kRandomScale;
        const double X = (r[0] - 0.5) * 1024, Y = -255 - r[1] * 255, VX = (r[3] - 0.5) * 4, VY = -r[4];
        const double P = r[6] * 255;
        const PartFour::Firefly& head = part.fireflies[10 * g];
        const PartFour::Firefly& tail = part.fireflies[10 * g + 9];
        EXPECT_EQ(head.x, X);
        EXPECT_EQ(head.y, Y);
        EXPECT_EQ(head.phase, P);
        // Nine places behind the head means 18 velocities back and a phase 9 lower.
        EXPECT_EQ(tail.x, X - 18 * VX);
        EXPECT_EQ(tail.y, Y - 18 * VY);
        EXPECT_EQ(tail.phase, P - 9);
        EXPECT_EQ(tail.vx, head.vx);
        EXPECT_EQ(tail.vy, head.vy);
        EXPECT_EQ(tail.vz, head.vz);

        const SceneObject* h = part.fireflyObjects[10 * g];
        const SceneObject* t = part.fireflyObjects[10 * g + 9];
        // The head spans 20 units, from -10 to 10, and the tail 2, which fits a loss of 2 per
        // place: 20 - 9 * 2.
        EXPECT_EQ(h->vertices[1].base.x - h->vertices[0].base.x, 20.0);
        EXPECT_NEAR(t->vertices[2].base.y - t->vertices[1].base.y, 2.0, 1e-12);
        EXPECT_EQ(h->vertices[0].base.x, -10.0);
    }
    // Exactly seven draws per trail.
    uint32_t seed = 4242;
    for (int i = 0; i < 350; ++i) seed = seed * 214013u + 2531011u;
    SeedRandom(4242);
    for (int i = 0; i < 350; ++i) Random();
    EXPECT_EQ(RandomSeed(), seed);
}

TEST_F(PartFourTest, FirefliesAreBillboardsCarriedByTheSkyline) {
    part.Setup();
    // Trail 3, place 7, hence index 3 * 10 + 7 = 37 below.
    const SceneObject* o = part.scene->FindObject("PARTicle3_7");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o, part.fireflyObjects[37]);
    EXPECT_TRUE(o->fixedVertices);
    EXPECT_EQ(o->renderMode, 768);
    EXPECT_EQ(o->cullMode, 256);
    EXPECT_EQ(o->renderLevel, 512);
    EXPECT_EQ(o->texture, part.fireflyTexture.data());
    EXPECT_EQ(o->faces[1].vertexIndex[2], 3);
    EXPECT_EQ(o->texVertices[2].u, 255.0);
    ASSERT_NE(part.skyline, nullptr);
    EXPECT_TRUE(o->hasParent);
    EXPECT_EQ(part.skyline->renderMode, 768);
    EXPECT_EQ(part.skyline->renderLevel, 768);
    EXPECT_EQ(part.skyline->cullMode, 512);
    EXPECT_EQ(part.scene->cameraDistance, 512.0);
}

TEST_F(PartFourTest, WorldTurnsHalfATurnAndSlidesAcrossOverTheScene) {
    part.Setup();
    const TrackList& l = part.tracks;
    const double first = l.TrackValue(768, 106701), last = l.TrackValue(768, 131999);
    // One millisecond into a fall from 255 to -255 over 25300 ms, from 106700 to 132000.
    EXPECT_NEAR(first, 255 - 510.0 / 25300, 1e-9);  // slid right
    EXPECT_NEAR(PartFour::WorldTurn(first), -0.00504, 1e-5);
    EXPECT_NEAR(last, -255 + 510.0 / 25300, 1e-9);  // slid left
    // The expected turns fit (value - 255) / 4: (-254.97984 - 255) / 4 = -127.49496.
    EXPECT_NEAR(PartFour::WorldTurn(last), -127.49496, 1e-5);
    // Long past its end the track holds -255, so the turn stays at -127.5.
    EXPECT_EQ(PartFour::WorldTurn(l.TrackValue(768, 200000)), -127.5);

    EXPECT_EQ(l.TrackValue(1024, 106700), 0.0);
    // Halfway between 106700 and 132000, where the track is at -350 before it returns to 0.
    EXPECT_NEAR(l.TrackValue(1024, 119350), -350.0, 1e-9);
    EXPECT_NEAR(l.TrackValue(1024, 132000), 0.0, 1e-4);
    EXPECT_EQ(TruncToInt32(l.TrackValue(256, 107700)), 127);
    // Phase -1 means the track's span has not begun yet.
    EXPECT_EQ(l.TrackPhase(512, 130000), -1);
}

}  // namespace
