// One picture per render mode through the whole engine: a scene resource made with the
// writer, loaded, posed and rendered. A turned cube over a ground plane that reaches behind
// the near plane. The hashes were fixed after looking at the pictures; set
// HARVELA_RASTER_PICTURES to a folder to write them as PPM files.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_writer.h"
#include "tests/raster/golden.h"

namespace {

constexpr int32_t kWidth = 160, kHeight = 120;

std::vector<unsigned char> CubeOverGround() {
    MeshObjectDesc cube;
    cube.name = "cube";
    for (int i = 0; i < 8; ++i) {
        cube.vertices.push_back(Vec3{(i & 1) ? 1.5 : -1.5, (i & 2) ? 1.5 : -1.5, (i & 4) ? 1.5 : -1.5});
        // Half a texel inside the texture: a face whose v is the same at all corners must not
        // sit on a texel boundary, where the perspective quotient would flicker across it.
        cube.texVertices.push_back(TexVertex{(i & 1) ? 247.5 : 8.5, ((i ^ (i >> 2)) & 2) ? -247.5 : -8.5});
    }
    const int32_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : quads) {
        FaceDesc a{{q[0], q[1], q[2]}, {q[0], q[1], q[2]}, {1, 1, 0}};
        FaceDesc b{{q[0], q[2], q[3]}, {q[0], q[2], q[3]}, {0, 1, 1}};
        cube.faces.push_back(a);
        cube.faces.push_back(b);
    }
    MeshObjectDesc ground;
    ground.name = "ground";
    ground.vertices = {{-7, 2.5, -13.6}, {7, 2.5, -13.6}, {7, 2.5, 9}, {-7, 2.5, 9}};
    ground.texVertices = {{0.5, -0.5}, {255.5, -0.5}, {255.5, -255.5}, {0.5, -255.5}};
    ground.faces = {FaceDesc{{0, 1, 2}, {0, 1, 2}, {1, 1, 0}}, FaceDesc{{0, 2, 3}, {0, 2, 3}, {0, 1, 1}}};
    return WriteSceneResource({cube, ground});
}

std::vector<uint32_t> SquareTexture() {
    std::vector<uint32_t> t(65536);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) t[y * 256 + x] = Rgb(((x ^ y) & 32) ? 0xB0 : 0x30, x / 2, y / 2 + 40);
    return t;
}

std::vector<uint32_t> BlueRamp() {
    std::vector<uint32_t> r(256);
    for (uint32_t k = 0; k < 256; ++k) r[k] = Rgb(k / 2, k * 3 / 4, k);
    return r;
}

class SceneGolden : public testing::TestWithParam<Golden> {};

TEST_P(SceneGolden, MatchesTheApprovedPicture) {
    const Golden& g = GetParam();
    Canvas canvas(kWidth, kHeight, Rgb(10, 12, 30));
    Scene scene;
    const auto blob = CubeOverGround();
    scene.LoadSceneBytes(blob.data(), uint32_t(blob.size()), g.mode, 512, Replace);
    const auto texture = SquareTexture();
    const auto ramp = BlueRamp();
    SceneObject* cube = scene.FindObject("cube");
    SceneObject* ground = scene.FindObject("ground");
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(ground, nullptr);
    for (SceneObject* o : {cube, ground}) {
        o->SetTexture(texture.data());
        o->SetColorRamp(ramp.data());
        o->SetRenderMode(g.mode);
    }
    ground->SetRender(g.mode, 256, Add);  // both sides, added
    scene.cameraDistance = 14.0;  // the near plane at z = -13 cuts the ground, still in front of the eye
    scene.light = Vec3{0.4, -0.6, -1.0};
    scene.PrepareScene();
    scene.BeginFrame();
    cube->RotateObject(20, 30, 10);
    scene.RenderScene(0, -10);
    ExpectApprovedPicture(canvas, "scene_" + std::to_string(g.mode) + "_" + g.name + ".ppm", g.hash);
}

// Here the modes of a pair differ: the second takes u, v from the vertex normals.
INSTANTIATE_TEST_SUITE_P(Modes, SceneGolden,
                         testing::ValuesIn(EveryMode({
                             0x1d00da73960a786aull,  // Wireframe
                             0xf126b7d52c11051full,  // Flat
                             0xac2c3ec515100a43ull,  // Gouraud
                             0x9d8d7d10126bd410ull,  // Textured
                             0x37a8fac26ef6f0cbull,  // PerspectiveTextured
                             0xbc35c3daa151ad28ull,  // EnvMapped
                             0x4828f75b0e8f4e7dull,  // LitTextured
                             0x82f387e2928d0b14ull,  // LitEnvMapped
                             0x8e756d88020214c7ull,  // DepthEnvMapped
                             0xbd5fa67cd31e6a11ull   // DepthTextured
                         })),
                         GoldenName);

}  // namespace
