// Face dispatch: light levels, the ten modes and their pairs, blend settings per mode.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed.h"
#include "engine/raster/edge_line.h"
#include "engine/raster/render_modes.h"
#include "fixtures/faces.h"
#include "tests/raster/canvas.h"

namespace {

// Draws single triangles through DrawMergedFace and checks the pixels, depth cells and light left
// behind. A fixture holds the canvas, scene, ramp and texture; DrawOne puts one face into the
// scene and draws it, and tests that need other corners or flags fill mergedFaces themselves.
// Drawing goes to a shared target that each Canvas claims when constructed, so the canvas made
// last, or the last to call Use, receives the pixels. Draws also leave marks in the depth buffer
// and can rescale scene.light, so loops over several modes reset what they depend on.
const int32_t kAllModes[] = {Wireframe,     Flat,         Gouraud,        Textured,      PerspectiveTextured,
                             EnvMapped,     LitTextured,  LitEnvMapped,   DepthEnvMapped, DepthTextured};

class DrawFaceTest : public testing::Test {
protected:
    // Ramp entry k holds the value k, so a pixel coloured from the ramp directly shows which level
    // was chosen.
    DrawFaceTest() {
        ramp = IndexTexture(256);
        for (auto& t : texture) t = Rgb(10, 20, 30);
        ClearDepth(scene);
    }
    // One face covering (20, 20), drawn with the corners in the given mode.
    void DrawOne(const Face& face, const Vertex& normal, double shade = 100.0) {
        // Assigning, not appending, keeps the face under test as the sole entry, at index 0. The
        // corners get the same mode as the face and share one shade, so shading is constant across
        // the triangle.
        scene.mergedFaces.assign(1, face);
        const int32_t m = face.renderMode;
        DrawMergedFace(scene, FaceCorner(m, 5.5, 4.5, 3, 5, 3.0, shade), FaceCorner(m, 50.5, 10.5, 200, 9, 4.0, shade),
                       FaceCorner(m, 15.5, 40.5, 60, 250, 5.0, shade), normal, 0);
    }

    // The background is 0x010203, or 66051, above the largest ramp value of 255, so a pixel drawn
    // from the ramp cannot be mistaken for an untouched one, even at level 0.
    Canvas canvas{64, 48, Rgb(1, 2, 3)};
    Scene scene{64, 48};  // a depth buffer of the canvas's size
    std::vector<uint32_t> ramp;
    // The size is given in parentheses because braces would make a vector of one element with the
    // value 262144.
    std::vector<uint32_t> texture = std::vector<uint32_t>(262144);
};

// The vectors need not have unit length. The level is 255 times the absolute cosine between them,
// truncated, and 0 when either vector is zero.
struct LightCase {
    Vec3 normal, light;
    int32_t level;
};

class LightLevel : public DrawFaceTest, public testing::WithParamInterface<LightCase> {};

TEST_P(LightLevel, FlatAndLitModesIndexTheRamp) {
    const LightCase& k = GetParam();
    for (int32_t mode : {Flat, LitTextured, LitEnvMapped}) {
        // Set again for each mode because a lit draw overwrites scene.light with its normalised
        // form.
        scene.light = k.light;
        // Lit textured modes add the ramp colour to the texel, so black texels leave the ramp
        // colour alone and one expectation serves all three modes.
        std::fill(texture.begin(), texture.end(), 0u);
        DrawOne(MergedFace(mode, Replace, ramp.data(), texture.data()), NormalRecord(k.normal.x, k.normal.y, k.normal.z));
        EXPECT_EQ(canvas.At(20, 20), ramp[size_t(k.level)]) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LightLevel,
                         testing::Values(LightCase{{0, 0, 2}, {0, 0, 3}, 255},   // facing the light
                                         LightCase{{0, 0, 2}, {0, 0, -3}, 255},  // both sides lit alike
                                         LightCase{{0, 0, 2}, {1, 0, 0}, 0},     // edge on
                                         LightCase{{0, 0, 1}, {0, 1, 1}, 180},   // 255 * 0.7071... truncated
                                         LightCase{{3, 4, 0}, {0, 1, 0}, 204},   // 255 * 0.8
                                         LightCase{{0, 0, 0}, {0, 0, 1}, 0},     // no normal
                                         LightCase{{0, 0, 1}, {0, 0, 0}, 0}));   // no light

TEST_F(DrawFaceTest, LightIsLeftNormalised) {
    scene.light = Vec3{0, 1, 1};
    DrawOne(MergedFace(Flat, Replace, ramp.data(), nullptr), NormalRecord(0, 0, 1));
    EXPECT_EQ(scene.light.x, 0.0);
    EXPECT_EQ(scene.light.y, 1.0 / std::sqrt(2.0));
    EXPECT_EQ(scene.light.z, 1.0 / std::sqrt(2.0));
    const Vec3 once = scene.light;
    // The second draw normalises a vector that is already about unit length, which may move the
    // last bits, hence a tolerance here where the first draw is compared exactly.
    DrawOne(MergedFace(Flat, Replace, ramp.data(), nullptr), NormalRecord(0, 0, 1));
    EXPECT_NEAR(scene.light.y, once.y, 1e-15);
    // Modes without a light level leave it alone.
    scene.light = Vec3{0, 0, 5};
    DrawOne(MergedFace(Textured, Replace, ramp.data(), texture.data()), NormalRecord(0, 0, 1));
    EXPECT_EQ(scene.light.z, 5.0);
}

TEST_F(DrawFaceTest, PairsDrawAlike) {
    const std::pair<int32_t, int32_t> pairs[] = {{Textured, EnvMapped}, {LitTextured, LitEnvMapped},
                                                 {DepthEnvMapped, DepthTextured}};
    // The multiplier is odd, so no two texels hold the same 32-bit value and reading a different
    // texel gives a different value.
    for (uint32_t i = 0; i < texture.size(); ++i) texture[i] = i * 2654435761u;
    for (auto [first, second] : pairs)
        for (int32_t level : {Replace, Add, ReplaceWide}) {
            uint64_t hash[2];
            std::vector<uint32_t> depth[2];
            for (int k = 0; k < 2; ++k) {
                // Both members of a pair must start from the same pixels, depth and unnormalised
                // light, or the second would be drawn over the results of the first.
                std::fill(canvas.Target(), canvas.Target() + 64 * 48, Rgb(1, 2, 3));
                ClearDepth(scene);
                scene.light = Vec3{1, 2, 3};
                DrawOne(MergedFace(k ? second : first, level, ramp.data(), texture.data()), NormalRecord(1, 1, 1));
                hash[k] = canvas.Hash();
                depth[k].assign(scene.DepthBuffer().begin(), scene.DepthBuffer().end());
            }
            EXPECT_EQ(hash[0], hash[1]) << first << " " << level;
            EXPECT_EQ(depth[0], depth[1]) << first << " " << level;
            // Two blank pictures would also match, so this proves something was drawn. The
            // triangle covers about 780 pixels: (45 * 36 - 6 * 10) / 2.
            EXPECT_GT(canvas.CountDifferent(Rgb(1, 2, 3)), 300) << first;
        }
}

TEST_F(DrawFaceTest, UnknownModesDrawNothing) {
    for (int32_t mode : {100, 0, 81, 255, 257, 2049, 2560, -256}) {
        DrawOne(MergedFace(mode, Replace, ramp.data(), texture.data()), NormalRecord(0, 0, 1));
        EXPECT_EQ(canvas.CountDifferent(Rgb(1, 2, 3)), 0) << mode;
        // Row 20, column 20 of the 64-wide buffer lies inside the triangle, and must still hold
        // its cleared value.
        EXPECT_EQ(scene.DepthBuffer()[20 * 64 + 20], 0xFFFFFFFFu) << mode;
    }
}

TEST_F(DrawFaceTest, EveryModeDraws) {
    for (int32_t mode : kAllModes) {
        std::fill(canvas.Target(), canvas.Target() + 64 * 48, Rgb(1, 2, 3));
        ClearDepth(scene);
        scene.light = Vec3{0, 0, 1};
        DrawOne(MergedFace(mode, Replace, ramp.data(), texture.data()), NormalRecord(0, 0, 1));
        // The bar is low enough for Wireframe, which colours only edge pixels.
        EXPECT_GT(canvas.CountDifferent(Rgb(1, 2, 3)), 20) << mode;
    }
}

TEST_F(DrawFaceTest, WireframeDrawsTheFlaggedEdgesBetweenCornersInOrder) {
    const Vertex a = FaceCorner(Wireframe, 5.5, 4.5, 0, 0, 1, 0), b = FaceCorner(Wireframe, 50.5, 10.5, 0, 0, 1, 0),
                 c = FaceCorner(Wireframe, 15.5, 40.5, 0, 0, 1, 0);
    const ScreenVertex A = Corner(a.screenX, a.screenY), B = Corner(b.screenX, b.screenY), C = Corner(c.screenX, c.screenY);
    // Bit 0 stands for edge A-B, bit 1 for B-C and bit 2 for C-A, so the loop covers all eight
    // combinations, including no edges at all.
    for (int flags = 0; flags < 8; ++flags) {
        Canvas expected(64, 48, Rgb(1, 2, 3));
        if (flags & 1) DrawEdgeLine(A, B);
        if (flags & 2) DrawEdgeLine(B, C);
        if (flags & 4) DrawEdgeLine(C, A);
        // Must be constructed after the expected lines are drawn, since it takes over the drawing
        // target.
        Canvas drawn(64, 48, Rgb(1, 2, 3));
        // Colour, texture, ramp and Replace play no part: edges are grey and added.
        scene.mergedFaces.assign(1, MergedFace(Wireframe, Replace, ramp.data(), texture.data(), flags & 1,
                                               (flags >> 1) & 1, (flags >> 2) & 1));
        DrawMergedFace(scene, a, b, c, NormalRecord(0, 0, 1), 0);
        EXPECT_EQ(drawn.Hash(), expected.Hash()) << flags;
        // Flags 5 is 1 + 4: A-B and C-A without B-C. Pixel (10, 22) holds the midpoint of C-A,
        // (10.5, 22.5).
        if (flags == 5) {
            EXPECT_EQ(drawn.At(32, 26), Rgb(1, 2, 3));  // on B-C only: untouched
            EXPECT_NE(drawn.At(10, 22), Rgb(1, 2, 3));  // on C-A
        }
    }
    // The canvases in the loop clear the drawing target when destroyed, so the fixture's own has
    // to be set again.
    canvas.Use();
}

// ReplaceWide adds in Flat, Gouraud and PerspectiveTextured but replaces in Textured, while the
// lit and depth modes listed replace whatever the level.
TEST_F(DrawFaceTest, BlendSettingPerMode) {
    struct {
        int32_t mode, level;
        bool adds;
    } cases[] = {
        {Flat, Replace, false},        {Flat, Add, true},           {Flat, ReplaceWide, true},
        {Gouraud, Replace, false},     {Gouraud, ReplaceWide, true}, {Textured, Replace, false},
        {Textured, Add, true},         {Textured, ReplaceWide, false}, {PerspectiveTextured, Replace, false},
        {PerspectiveTextured, ReplaceWide, true}, {LitTextured, Add, false}, {LitEnvMapped, Add, false},
        {DepthTextured, Add, false},   {DepthEnvMapped, ReplaceWide, false},
    };
    std::fill(texture.begin(), texture.end(), Rgb(10, 20, 30));
    for (auto& k : cases) {
        const uint32_t old = Rgb(100, 100, 100);
        std::fill(canvas.Target(), canvas.Target() + 64 * 48, old);
        ClearDepth(scene);
        scene.light = Vec3{0, 0, 1};
        // Normal and light are parallel, giving level 255 where a mode uses light; shade 7 makes
        // Gouraud pick ramp[7].
        DrawOne(MergedFace(k.mode, k.level, ramp.data(), texture.data()), NormalRecord(0, 0, 1), 7.0);
        uint32_t colour = Rgb(10, 20, 30);
        if (k.mode == Flat) colour = ramp[255];
        if (k.mode == Gouraud) colour = ramp[7];
        if (k.mode == LitTextured || k.mode == LitEnvMapped) colour = AddSaturate(colour, ramp[255]);
        EXPECT_EQ(canvas.At(20, 20), k.adds ? AddSaturate(old, colour) : colour) << k.mode << " " << k.level;
    }
}

TEST_F(DrawFaceTest, ReplaceWideAddressesTexturedModesAs1024Wide) {
    const auto wide = IndexTexture(262144);
    for (int32_t mode : {Textured, EnvMapped}) {
        scene.mergedFaces.assign(1, MergedFace(mode, ReplaceWide, ramp.data(), wide.data()));
        // u = 1000 + x and v = 10 across the face: pixel (c, r) reads 10 * 1024 + 1000 + c + 1.
        auto corner = [&](double x, double y) { return FaceCorner(mode, x, y, 1000.5 + x, 10.5, 1.0, 0); };
        DrawMergedFace(scene, corner(2, 2), corner(40, 2), corner(2, 30), NormalRecord(0, 0, 1), 0);
        // At the centre of pixel (5, 5), u is 1000.5 + 5.5 = 1006 and v is 10.5, so the texel is
        // 10 * 1024 + 1006 = 11246.
        EXPECT_EQ(canvas.At(5, 5), 10u * 1024u + 1000u + 6u) << mode;
    }
}

TEST_F(DrawFaceTest, DepthModesRefuseATargetLargerThanTheirBuffer) {
    Canvas larger(128, 96, Rgb(1, 2, 3));  // the scene's buffer holds 64 x 48 cells
    for (int32_t mode : {DepthTextured, DepthEnvMapped}) {
        scene.mergedFaces.assign(1, MergedFace(mode, Replace, ramp.data(), texture.data()));
        DrawMergedFace(scene, FaceCorner(mode, 0.5, 0.5, 0, 0, 2, 0), FaceCorner(mode, 127.5, 60.5, 0, 0, 2, 0),
                       FaceCorner(mode, 20.5, 95.5, 0, 0, 2, 0), NormalRecord(0, 0, 1), 0);
        // Not one pixel may change: the face is refused whole, not clipped to the part the buffer
        // could cover.
        EXPECT_EQ(larger.CountDifferent(Rgb(1, 2, 3)), 0);
    }
    // A smaller target (scene seven's arm screen) is fine.
    Canvas smaller(32, 32, Rgb(1, 2, 3));
    // Draws with the face record the loop left in mergedFaces, so that entry has to stay in place.
    // The 32 x 32 target needs 1024 cells of the 3072 available.
    DrawMergedFace(scene, FaceCorner(DepthTextured, 0.5, 0.5, 0, 0, 2, 0), FaceCorner(DepthTextured, 30.5, 10.5, 0, 0, 2, 0),
                   FaceCorner(DepthTextured, 5.5, 30.5, 0, 0, 2, 0), NormalRecord(0, 0, 1), 0);
    EXPECT_GT(smaller.CountDifferent(Rgb(1, 2, 3)), 100);
    EXPECT_TRUE(smaller.GuardsIntact());
    canvas.Use();
}

}  // namespace
