// The per-frame 2D work, each operation beside a plain memcpy of the same number of bytes,
// so the ratio to the memory limit shows. Both forms of the pixel loops are measured.
// Every benchmark reports bytes_per_second for the bytes it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "gfx/pixel_runs.h"
#include "gfx/pixels.h"

namespace {

Image MakeImage(int32_t w, int32_t h) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    uint32_t s = 12345;
    for (auto& p : img.pixels) p = (s = s * 214013u + 2531011u) & 0x00FFFFFF;
    return img;
}

// memcpy of the given number of pixels, between two buffers that stay in cache like the frame.
void Memcpy(benchmark::State& state, int64_t pixels) {
    std::vector<uint32_t> a(pixels, 1), b(pixels, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

const PixelRuns& Form(const benchmark::State& state) {
#if defined(HARVELA_HAVE_SSE2)
    if (state.range(0) == 1) return kSse2Runs;
#else
    (void)state;
#endif
    return kPlainRuns;
}

// ---- FadeFramebuffer of the whole 512 x 384 target ----
void BM_Fade(benchmark::State& state) {
    PixelBlock block;
    const PixelRuns& f = Form(state);
    std::fill(block.Frame(), block.Frame() + kScreenPixels, 0x00808080u);
    for (auto _ : state) {
        f.scale(block.Frame(), kScreenPixels, 255);
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetBytesProcessed(state.iterations() * kScreenPixels * 4);
}
void BM_Fade_Memcpy(benchmark::State& state) { Memcpy(state, kScreenPixels); }

// ---- BrightenPixels of 196608 pixels ----
void BM_Brighten(benchmark::State& state) {
    PixelBlock block;
    const PixelRuns& f = Form(state);
    for (auto _ : state) {
        f.addGrey(block.Frame(), 196608, 3);
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetBytesProcessed(state.iterations() * 196608 * 4);
}
void BM_Brighten_Memcpy(benchmark::State& state) { Memcpy(state, 196608); }

// ---- AddImage of 256 x 256 (level 200) ----
void BM_AddImage(benchmark::State& state) {
    PixelBlock block;
    const PixelRuns& f = Form(state);
    const Image img = MakeImage(256, 256);
    for (auto _ : state) {
        for (int r = 0; r < 256; ++r) f.addScaled(block.Frame() + (64 + r) * 512 + 128, img.pixels.data() + r * 256, 256, 200);
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetBytesProcessed(state.iterations() * 256 * 256 * 4);
}
void BM_AddImage_Memcpy(benchmark::State& state) { Memcpy(state, 256 * 256); }

// ---- AddImageStretched of 256 x 256 to 512 x 512 at (0, 0): 384 visible rows ----
void BM_Stretch(benchmark::State& state) {
    PixelBlock block;
    const PixelRuns& f = Form(state);
    const Image img = MakeImage(256, 256);
    for (auto _ : state) {
        uint32_t accY = 0;
        for (int r = 0; r < 384; ++r, accY += 32768)
            f.addStretched(block.Frame() + r * 512, img.pixels.data() + (accY >> 16) * 256, 512, 0, 32768);
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetBytesProcessed(state.iterations() * kScreenPixels * 4);
}
void BM_StretchLevel(benchmark::State& state) {
    PixelBlock block;
    const PixelRuns& f = Form(state);
    const Image img = MakeImage(256, 256);
    for (auto _ : state) {
        uint32_t accY = 0;
        for (int r = 0; r < 384; ++r, accY += 32768)
            f.addStretchedScaled(block.Frame() + r * 512, img.pixels.data() + (accY >> 16) * 256, 512, 0, 32768, 200);
        benchmark::ClobberMemory();
    }
    state.SetLabel(f.name);
    state.SetBytesProcessed(state.iterations() * kScreenPixels * 4);
}
// The whole operation, clipping included, as the scenes call it.
void BM_StretchCall(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    for (auto _ : state) {
        AddImageStretched(Framebuffer, 0, 0, 512, 512, img);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenPixels * 4);
}
void BM_Stretch_Memcpy(benchmark::State& state) { Memcpy(state, kScreenPixels); }

// ---- the 300-row letterbox copy: 512 pixels a row out of a 1600-wide panorama ----
void BM_LetterboxCopy(benchmark::State& state) {
    PixelBlock block;
    const Image pano = MakeImage(1600, 300);
    int column = 0;
    for (auto _ : state) {
        for (int r = 0; r < 300; ++r)
            std::memcpy(block.Frame() + (42 + r) * 512, pano.pixels.data() + r * 1600 + column, 512 * 4);
        column = (column + 1) % 1088;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 300 * 512 * 4);
}
void BM_LetterboxCopy_Memcpy(benchmark::State& state) { Memcpy(state, 300 * 512); }

// ---- ClearLetterbox: two bands of 21504 pixels ----
void BM_ClearLetterbox(benchmark::State& state) {
    PixelBlock block;
    for (auto _ : state) {
        ClearLetterbox();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * 21504 * 4);
}
void BM_ClearLetterbox_Memcpy(benchmark::State& state) { Memcpy(state, 2 * 21504); }

// Arg 0: the plain loops; arg 1: SSE2.
#if defined(HARVELA_HAVE_SSE2)
#define FORMS ->Arg(0)->Arg(1)
#else
#define FORMS ->Arg(0)
#endif

BENCHMARK(BM_Fade) FORMS;
BENCHMARK(BM_Fade_Memcpy);
BENCHMARK(BM_Brighten) FORMS;
BENCHMARK(BM_Brighten_Memcpy);
BENCHMARK(BM_AddImage) FORMS;
BENCHMARK(BM_AddImage_Memcpy);
BENCHMARK(BM_Stretch) FORMS;
BENCHMARK(BM_StretchLevel) FORMS;
BENCHMARK(BM_StretchCall);
BENCHMARK(BM_Stretch_Memcpy);
BENCHMARK(BM_LetterboxCopy);
BENCHMARK(BM_LetterboxCopy_Memcpy);
BENCHMARK(BM_ClearLetterbox);
BENCHMARK(BM_ClearLetterbox_Memcpy);

}  // namespace
