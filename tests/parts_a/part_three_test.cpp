// Scene three: the blob's mesh at wobble phase 0, the glows' emitter, edges and rebirth, and the
// scene's tracks.
#include "parts/part_three.h"

#include <cmath>

#include "parts_a_fixture.h"

namespace {

class PartThreeTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        FrameSeconds = 0.0;  // the clock has not ticked while the scenes are set up
        part.wobblePhase = 0.0;
        part.Setup();
        FrameSeconds = 1.0 / 60;
        part.glowImage.width = part.glowImage.height = 256;
        part.glowImage.pixels.assign(256 * 256, 0x00808080u);
    }
    int32_t V(int32_t id, int32_t t) const { return TruncToInt32(part.tracks.TrackValue(id, t)); }
    // Moves every glow off the target, so only the ones a test places are drawn.
    void ParkGlows() {
        for (PartThree::Glow& g : part.glows) g = PartThree::Glow{1e6, 1e6, 0, 0, 32};
    }
    PartThree part;
};

TEST_F(PartThreeTest, SetupBuildsTheBlobAtWobblePhaseZero) {
    EXPECT_EQ(part.wobblePhase, 0.0);  // FrameSeconds is 0 during set-up
    ASSERT_NE(part.blob, nullptr);
    EXPECT_EQ(part.scene->FindObject("blob"), part.blob);
    EXPECT_EQ(part.blob->renderMode, 1792);
    EXPECT_EQ(part.blob->cullMode, 512);
    EXPECT_EQ(part.blob->renderLevel, 256);
    const std::vector<Vertex>& v = part.blob->vertices;
    EXPECT_EQ(v[0].base.x, 0.0);
    EXPECT_EQ(v[0].base.y, 0.0);
    EXPECT_EQ(v[0].base.z, 95.0);
    EXPECT_NEAR(v[21].base.x, 13.4986, 1e-4);
    EXPECT_EQ(v[21].base.y, 0.0);
    EXPECT_NEAR(v[21].base.z, 92.9488, 1e-4);
    EXPECT_NEAR(v[440].base.x, 0.0, 1e-9);
    EXPECT_NEAR(v[440].base.y, 0.0, 1e-9);
    EXPECT_NEAR(v[440].base.z, -95.0, 1e-12);
}

TEST_F(PartThreeTest, BlobFacesCloseTheSurfaceAroundTheAxis) {
    const struct {
        int face, a, b, c;
    } cases[] = {
        {0, 22, 1, 0},       // band 0, column 0
        {1, 21, 22, 0},
        {38, 21, 0, 19},     // column 19 wraps to column 0
        {39, 40, 21, 19},
        {799, 439, 420, 418},
    };
    for (const auto& c : cases) {
        const int32_t* idx = part.blob->faces[c.face].vertexIndex;
        EXPECT_EQ(idx[0], c.a) << c.face;
        EXPECT_EQ(idx[1], c.b) << c.face;
        EXPECT_EQ(idx[2], c.c) << c.face;
    }
}

TEST_F(PartThreeTest, EachMeshBuildAdvancesTheWobble) {
    part.BuildBlobMesh();
    EXPECT_EQ(part.wobblePhase, FrameSeconds * 65);
    // The vertices of this build still used phase 0.
    EXPECT_EQ(part.blob->vertices[0].base.z, 95.0);
    part.BuildBlobMesh();
    EXPECT_NE(part.blob->vertices[0].base.z, 95.0);
}

TEST_F(PartThreeTest, GlowIsBornAtTheEmitter32PixelsWide) {
    ParkGlows();
    part.ResetGlow(5);
    const PartThree::Glow& g = part.glows[5];
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.size, 32.0);
    EXPECT_NEAR(g.dx * g.dx + g.dy * g.dy, 1.0, 1e-12);

    part.DrawGlows(40);  // the emitter is at (220, 127 - 40): the square is 204 ... 235, 71 ... 102
    const uint32_t lit = ScaleLevel(0x00808080u, 127);
    EXPECT_EQ(Pixel(204, 71), lit);
    EXPECT_EQ(Pixel(235, 102), lit);
    EXPECT_EQ(Pixel(203, 71), 0u);
    EXPECT_EQ(Pixel(236, 71), 0u);
    EXPECT_EQ(Pixel(204, 70), 0u);
    EXPECT_EQ(Pixel(204, 103), 0u);
    EXPECT_EQ(g.size, 32.0 - FrameSeconds * 4);
}

TEST_F(PartThreeTest, GlowOverAnEdgeIsClippedPixelByPixel) {
    ParkGlows();
    part.glows[0] = PartThree::Glow{-230, -120, 0, 0, 32};  // left -26, top -9
    part.glows[1] = PartThree::Glow{280, 250, 0, 0, 32};    // right and bottom past the target
    part.DrawGlows(0);
    EXPECT_NE(Pixel(0, 0), 0u);
    EXPECT_NE(Pixel(5, 22), 0u);
    EXPECT_EQ(Pixel(6, 0), 0u);
    EXPECT_EQ(Pixel(0, 23), 0u);
    EXPECT_NE(Pixel(511, 383), 0u);
    EXPECT_EQ(Pixel(483, 383), 0u);  // left edge 484
    EXPECT_TRUE(SparesUntouched());
}

TEST_F(PartThreeTest, GlowThatShrinksToOneIsRebornAtTheEmitter) {
    ParkGlows();
    part.glows[2] = PartThree::Glow{30, 10, 1, 0, 1.05};
    part.DrawGlows(0);
    const PartThree::Glow& g = part.glows[2];
    EXPECT_EQ(g.size, 32.0);
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.y, 0.0);
    EXPECT_NE(Pixel(249, 136), 0u);  // this frame still drew its last 1-pixel glow
}

TEST_F(PartThreeTest, TracksScrollFadeAndRaiseTheBlob) {
    EXPECT_EQ(V(768, 106699), 171);  // the last picture row shown is 470
    EXPECT_EQ(V(256, 81000), 127);
    EXPECT_EQ(V(512, 105700), 127);
    EXPECT_EQ(part.tracks.TrackPhase(1024, 85000), -1);
    EXPECT_EQ(part.tracks.TrackPhase(1024, 85001), 0);
    EXPECT_EQ(V(1024, 85001), 499);
    EXPECT_EQ(V(1024, 100000), 0);
}

}  // namespace
