// The ray marcher that lights the backdrops: cast shadows, sky seen past the ground, haze.
#include "tools/assetgen/terrain.h"

#include <gtest/gtest.h>

namespace {

// Flat ground at height 0 with a wall 400 high across x = 1000 ... 1100; the key light comes
// low from +x, so the ground just behind the wall (x < 1000) lies in its shadow.
Terrain WallWorld() {
    Terrain t;
    t.height = [](float x, float) { return x > 1000.0f && x < 1100.0f ? 400.0f : 0.0f; };
    t.albedo = [](float, float, float, float, float, float) { return Rgb{1.0f, 1.0f, 1.0f}; };
    t.sky = [](V3) { return Rgb{0.0f, 0.0f, 1.0f}; };
    t.light.toward = Normalize3({1.0f, 0.5f, 0.0f});
    t.light.key = Rgb{1.0f, 0.0f, 0.0f};  // direct light shows in red only
    t.light.sky = Rgb{0.0f, 0.2f, 0.0f};  // sky light in green only
    t.reach.haze = 1e9f;
    t.reach.farthest = 20000.0f;
    t.reach.ceiling = 500.0f;
    return t;
}

// Looking straight down onto the ground at (x, z) from 300 above it.
Rgb LookDownAt(const Terrain& t, float x, float z, bool* hit = nullptr) {
    return TraceTerrain(t, {x, 300.0f, z}, {0.0f, -1.0f, 0.0f}, hit);
}

TEST(Terrain, GroundBehindAWallLiesInItsShadow) {
    const Terrain t = WallWorld();
    const Rgb open = LookDownAt(t, 1500.0f, 0.0f), shaded = LookDownAt(t, 900.0f, 0.0f);
    EXPECT_GT(open.r, 0.4f);      // the light at about 27 degrees: direct share sin(27°) ≈ 0.45
    EXPECT_LT(shaded.r, 0.05f);   // the wall blocks it
    EXPECT_GT(shaded.g, 0.05f);   // the sky still lights it
}

TEST(Terrain, RaysThatMissTheGroundSeeTheSky) {
    const Terrain t = WallWorld();
    bool hit = true;
    const Rgb up = TraceTerrain(t, {0.0f, 100.0f, 0.0f}, Normalize3({0.0f, 1.0f, 1.0f}), &hit);
    EXPECT_FALSE(hit);
    EXPECT_FLOAT_EQ(up.b, 1.0f);
    EXPECT_FLOAT_EQ(up.r, 0.0f);
    LookDownAt(t, 1500.0f, 0.0f, &hit);
    EXPECT_TRUE(hit);
}

TEST(Terrain, FartherGroundIsVeiledMoreInTheSkysColour) {
    Terrain t = WallWorld();
    t.reach.haze = 2000.0f;
    // Level ground seen at a grazing angle: hit at about 1000 and about 4000 units away.
    const Rgb near = TraceTerrain(t, {2000.0f, 100.0f, 0.0f}, Normalize3({0.0f, -0.1f, 1.0f}));
    const Rgb far = TraceTerrain(t, {2000.0f, 100.0f, 0.0f}, Normalize3({0.0f, -0.025f, 1.0f}));
    EXPECT_GT(far.b, near.b);
    EXPECT_LT(far.r, near.r);
}

}  // namespace
