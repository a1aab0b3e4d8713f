// RenderScene on a scene the size of scene four: about 1000 textured faces in one closed mesh
// (half of them back faces), rotated each frame. The pipeline alone (faces handed to an empty
// hook) is measured beside the full frame with the fill routines.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/trig.h"
#include "engine/scene.h"
#include "gfx/framebuffer.h"

namespace {

// A sphere of `rings` x `segments` quads (two faces each), texture vertices per vertex.
std::unique_ptr<SceneObject> Sphere(int rings, int segments, double radius) {
    // Each ring repeats its first column at the seam and each pole is a full ring, so texture
    // vertices can match mesh vertices one to one. With 20 rings and 25 segments that gives 21 *
    // 26 = 546 vertices and 1000 faces.
    const int vcount = (rings + 1) * (segments + 1);
    auto o = SceneObject::SceneObjectFromCode("ball", vcount, 2 * rings * segments, vcount, 0);
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const double th = 3.141592653589 * r / rings, ph = 2 * 3.141592653589 * s / segments;
            const int i = r * (segments + 1) + s;
            o->vertices[i].base = {radius * Sin(th) * Cos(ph), radius * Cos(th),
                                   radius * Sin(th) * Sin(ph)};
            // The seam's last column gets u = 256 where the first has 0; sharing them would
            // squeeze the whole texture backwards into the last quad.
            o->texVertices[i] = {256.0 * s / segments, -256.0 * r / rings};
        }
    int f = 0;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 25 segments, r = 1 and s = 2 give a = 28, b = 29, c = 54, d = 55, so the faces
            // are (28, 54, 29) and (29, 54, 55). Both wind the same way, which back face culling
            // relies on.
            const int a = r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
            for (const std::array<int, 3>& q : {std::array<int, 3>{a, c, b}, std::array<int, 3>{b, c, d}}) {
                for (int k = 0; k < 3; ++k) o->faces[f].vertexIndex[k] = o->faces[f].texIndex[k] = q[k];
                ++f;
            }
        }
    return o;
}

void Noop(Scene&, const Vertex&, const Vertex&, const Vertex&, const Vertex&, int32_t) {}

void RunScene(benchmark::State& state, int32_t mode, bool fill) {
    PixelBlock block;
    std::vector<uint32_t> texture(256 * 256);
    // The mask keeps each of the three colour bytes at 127 or less.
    for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint32_t(i * 2654435761u) & 0x7F7F7F;
    Scene scene;
    scene.cameraDistance = 40;
    scene.light = {-1, -1, -1};
    SceneObject* ball = scene.AddObject(Sphere(20, 25, 12.0));  // 1000 faces
    ball->SetRender(mode, kCullBackFaces, Add);
    ball->SetTexture(texture.data());
    scene.PrepareScene();
    if (!fill) scene.SetDrawFaceHook(Noop);
    // The angle restarts at 0 on every call, so each run steps through the same sequence of views.
    double angle = 0;
    for (auto _ : state) {
        scene.BeginFrame();
        scene.RotateScene(angle, angle * 0.5, 0);
        scene.RenderScene(0, 0);
        angle += 0.7;
        benchmark::DoNotOptimize(Framebuffer[kScreenPixels / 2]);
    }
    state.counters["faces"] = static_cast<double>(scene.mergedFaces.size());
    // Items are faces, counted alike with and without filling, so the rates compare directly.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.mergedFaces.size()));
}

// Shares its mode with BM_RenderSceneTextured, so the difference between the two times is the cost
// of filling.
void BM_RenderScenePipelineOnly(benchmark::State& s) { RunScene(s, Textured, false); }
void BM_RenderSceneTextured(benchmark::State& s) { RunScene(s, Textured, true); }
void BM_RenderScenePerspective(benchmark::State& s) { RunScene(s, PerspectiveTextured, true); }
void BM_RenderSceneDepthTextured(benchmark::State& s) { RunScene(s, DepthTextured, true); }

BENCHMARK(BM_RenderScenePipelineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSceneTextured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderScenePerspective)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSceneDepthTextured)->Unit(benchmark::kMicrosecond);

}  // namespace
