// One picture per render mode: four overlapping faces, partly off the target, drawn through
// DrawFace. The hashes were fixed after looking at the pictures; set HARVELA_RASTER_PICTURES
// to a folder to write them as PPM files.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/faces.h"
#include "tests/raster/golden.h"

namespace {

constexpr int32_t kWidth = 160, kHeight = 120;

// A checker of 32-texel squares over a green ramp along u and a blue ramp along v.
std::vector<uint32_t> SquareTexture() {
    std::vector<uint32_t> t(65536);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) t[y * 256 + x] = Rgb(((x ^ y) & 32) ? 0xC0 : 0x30, x, y);
    return t;
}

// 1024 x 256: wide stripes in red and blue over a green ramp along u, for ReplaceWide.
std::vector<uint32_t> WideTexture() {
    std::vector<uint32_t> t(262144);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 1024; ++x) t[y * 1024 + x] = Rgb((x & 128) ? 0xE0 : 0x20, x / 4, (y & 64) ? 0xE0 : 0x20);
    return t;
}

// Black through orange to white.
std::vector<uint32_t> FireRamp() {
    std::vector<uint32_t> r(256);
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t red = k < 128 ? k * 2 : 255, green = k < 64 ? 0 : (k - 64) * 4 / 3, blue = k < 192 ? 0 : (k - 192) * 4;
        r[k] = Rgb(red, green > 255 ? 255 : green, blue > 255 ? 255 : blue);
    }
    return r;
}

struct FaceSpec {
    double x[3], y[3], u[3], v[3], distance[3], shade[3];
    Vec3 normal;
    int32_t level;
    uint8_t edges[3];
};

const FaceSpec kFaces[] = {
    // over the left and top edges
    {{-20, 90, 40}, {10, -15, 70}, {0, 255, 128}, {0, 0, 255}, {3, 5, 4}, {0, 128, 255}, {0, 0, 1}, Replace, {1, 1, 1}},
    // over the right and bottom edges; u runs past the texture's width
    {{60, 175, 110}, {30, 50, 130}, {0, 512, 100}, {0, 64, 300}, {2, 6, 3}, {255, 40, 90}, {1, 0, 1}, Add, {1, 0, 1}},
    // across both, cutting through them in depth
    {{20, 120, 100}, {60, 20, 110}, {10, 250, 30}, {-20, 40, 200}, {4.5, 2.5, 3.5}, {10, 200, 60}, {0, 1, 2}, ReplaceWide, {0, 1, 1}},
    // small, on its own
    {{130.5, 150.25, 135.75}, {5.5, 15.5, 25.25}, {0, 64, 32}, {0, 0, 64}, {2, 2, 2}, {300, -20, 128}, {-1, -1, 1}, Add, {1, 1, 0}},
};

class GoldenPicture : public testing::TestWithParam<Golden> {};

TEST_P(GoldenPicture, MatchesTheApprovedPicture) {
    const Golden& g = GetParam();
    Canvas canvas(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) canvas.At(x, y) = Rgb(0, uint32_t(y / 4), uint32_t(40 + y / 2));
    Scene scene;
    ClearDepth(scene);
    scene.light = Vec3{0.3, -0.4, 1};
    const auto square = SquareTexture(), wide = WideTexture();
    const auto ramp = FireRamp();
    for (const FaceSpec& f : kFaces) {
        const uint32_t* texture = f.level == ReplaceWide ? wide.data() : square.data();
        scene.mergedFaces.push_back(MergedFace(g.mode, f.level, ramp.data(), texture, f.edges[0], f.edges[1], f.edges[2]));
    }
    for (size_t i = 0; i < std::size(kFaces); ++i) {
        const FaceSpec& f = kFaces[i];
        Vertex c[3];
        for (int k = 0; k < 3; ++k) c[k] = FaceCorner(g.mode, f.x[k], f.y[k], f.u[k], f.v[k], f.distance[k], f.shade[k]);
        DrawMergedFace(scene, c[0], c[1], c[2], NormalRecord(f.normal.x, f.normal.y, f.normal.z), int32_t(i));
    }
    ExpectApprovedPicture(canvas, std::to_string(g.mode) + "_" + g.name + ".ppm", g.hash);
}

// The modes of a pair draw alike, so their pictures share a hash.
INSTANTIATE_TEST_SUITE_P(Modes, GoldenPicture,
                         testing::ValuesIn(EveryMode({
                             0x9070a3037fceca95ull,  // Wireframe
                             0xcc4b6325111754cdull,  // Flat
                             0x8b8daef89ca522d2ull,  // Gouraud
                             0x7e04d36da9f2d11dull,  // Textured
                             0xcf3d7dcb94737753ull,  // PerspectiveTextured
                             0x7e04d36da9f2d11dull,  // EnvMapped
                             0xa72f7b9a72afc4abull,  // LitTextured
                             0xa72f7b9a72afc4abull,  // LitEnvMapped
                             0x186e502d2bcf1416ull,  // DepthEnvMapped
                             0x186e502d2bcf1416ull   // DepthTextured
                         })),
                         GoldenName);

}  // namespace
