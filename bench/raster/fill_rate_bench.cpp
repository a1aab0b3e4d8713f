// Fill rate of every render mode: a 200 x 200 triangle drawn through DrawFace, in pixels per
// second, beside memcpy of the same number of pixel bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/raster/draw_face.h"
#include "engine/raster/render_modes.h"
#include "fixtures/faces.h"
#include "gfx/framebuffer.h"

namespace {

struct ModeCase {
    const char* name;
    int32_t mode, level;
};

const ModeCase kCases[] = {
    {"Wireframe", Wireframe, Add},
    {"Flat/Replace", Flat, Replace},
    {"Flat/Add", Flat, Add},
    {"Gouraud/Replace", Gouraud, Replace},
    {"Gouraud/Add", Gouraud, Add},
    {"Textured/Replace", Textured, Replace},
    {"Textured/Add", Textured, Add},
    {"Textured/ReplaceWide", Textured, ReplaceWide},
    {"EnvMapped/Replace", EnvMapped, Replace},
    {"PerspectiveTextured/Replace", PerspectiveTextured, Replace},
    {"PerspectiveTextured/Add", PerspectiveTextured, Add},
    {"LitTextured", LitTextured, Add},
    {"LitEnvMapped", LitEnvMapped, Add},
    {"DepthTextured", DepthTextured, Add},
    {"DepthEnvMapped", DepthEnvMapped, Add},
};

struct Bench {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenPixels, 0u);
    std::vector<uint32_t> texture = std::vector<uint32_t>(262144);
    std::vector<uint32_t> ramp = std::vector<uint32_t>(256);

    Bench() {
        SetDrawingTarget(pixels.data(), kScreenWidth, kScreenHeight);
        for (uint32_t i = 0; i < texture.size(); ++i) texture[i] = (i * 2654435761u) & 0x3F3F3F;
        for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101u;
    }
};

void FillRate(benchmark::State& state, ModeCase mc) {
    Bench b;
    std::vector<uint32_t> depthBuffer(kScreenPixels, 0xFFFFFFFFu);
    Vec3 light{0.2, 0.3, 1.0};
    const Face face = MergedFace(mc.mode, mc.level, b.ramp.data(), b.texture.data());
    const Vertex normal = NormalRecord(0.1, 0.2, 1.0);
    double distance = 1000.0;
    // A right triangle with 200-pixel legs; distance grows across the face so perspective and
    // depth have work to do.
    auto draw = [&] {
        const Vertex a = FaceCorner(mc.mode, 100.5, 80.5, 0, 0, distance, 10);
        const Vertex c1 = FaceCorner(mc.mode, 300.5, 80.5, 255, 0, distance + 50, 240);
        const Vertex c2 = FaceCorner(mc.mode, 100.5, 280.5, 0, 255, distance + 100, 120);
        DrawFace(face, a, c1, c2, normal, light, depthBuffer);
    };
    // Pixels written by one draw, counted on a cleared target.
    draw();
    int64_t covered = 0;
    for (uint32_t p : b.pixels) covered += p != 0;
    for (auto _ : state) {
        // The depth modes come nearer every time, so every pixel passes the depth test.
        distance -= 0.001;
        draw();
        benchmark::DoNotOptimize(b.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * covered);
    state.counters["pixels"] = double(covered);
    SetDrawingTarget(nullptr, 0, 0);
}

// The same number of pixels as the Flat triangle covers (about 20000), copied with memcpy.
void Memcpy(benchmark::State& state) {
    const size_t n = 200 * 201 / 2;
    std::vector<uint32_t> from(n, 0x123456), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    state.SetBytesProcessed(state.iterations() * int64_t(n * sizeof(uint32_t)));
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("Memcpy/SamePixelBytes", Memcpy);
    for (const ModeCase& mc : kCases) benchmark::RegisterBenchmark((std::string("FillRate/") + mc.name).c_str(), FillRate, mc);
    return 0;
}();

}  // namespace
