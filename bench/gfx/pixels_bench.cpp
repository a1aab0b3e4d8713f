// The per-frame 2D work, each operation beside a plain memcpy of the same number of bytes,
// so the ratio to the memory limit shows. Both forms of the pixel loops are measured
// (argument 0: plain, 1: SSE2).
// Every benchmark reports bytes_per_second for the bytes it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

// Runs body every iteration and reports the bytes of `pixels` written per iteration.
template <typename Body>
void Loop(benchmark::State& state, int64_t pixels, Body body) {
    for (auto _ : state) {
        body();
        benchmark::DoNotOptimize(Framebuffer);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

// As Loop with body(form) for the form of the pixel loops the argument names; a form not
// built skips the benchmark.
template <typename Body>
void FormLoop(benchmark::State& state, int64_t pixels, Body body) {
    const auto forms = AvailablePixelRuns();
    if (static_cast<size_t>(state.range(0)) >= forms.size()) {
        state.SkipWithError("form not built");
        return;
    }
    const PixelRuns& form = *forms[state.range(0)];
    Loop(state, pixels, [&] { body(form); });
    state.SetLabel(form.name);
}

// memcpy of the given number of pixels, between two buffers that stay in cache like the frame.
void Memcpy(benchmark::State& state, int64_t pixels) {
    std::vector<uint32_t> a(pixels, 1), b(pixels, 2);
    Loop(state, pixels, [&] {
        std::memcpy(b.data(), a.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(b.data());
    });
}

// ---- FadeFramebuffer of the whole 512 x 384 target ----
void BM_Fade(benchmark::State& state) {
    PixelBlock block;
    std::fill(block.Frame(), block.Frame() + kScreenPixels, 0x00808080u);
    FormLoop(state, kScreenPixels, [&](const PixelRuns& f) { f.scale(block.Frame(), kScreenPixels, 255); });
}
void BM_Fade_Memcpy(benchmark::State& state) { Memcpy(state, kScreenPixels); }

// ---- BrightenPixels of 196608 pixels ----
void BM_Brighten(benchmark::State& state) {
    PixelBlock block;
    FormLoop(state, 196608, [&](const PixelRuns& f) { f.addGrey(block.Frame(), 196608, 3); });
}
void BM_Brighten_Memcpy(benchmark::State& state) { Memcpy(state, 196608); }

// ---- AddImage of 256 x 256 (level 200) ----
void BM_AddImage(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    FormLoop(state, 256 * 256, [&](const PixelRuns& f) {
        for (int r = 0; r < 256; ++r) f.addScaled(block.Frame() + (64 + r) * 512 + 128, img.pixels.data() + r * 256, 256, 200);
    });
}
void BM_AddImage_Memcpy(benchmark::State& state) { Memcpy(state, 256 * 256); }

// ---- AddImageStretched of 256 x 256 to 512 x 512 at (0, 0): 384 visible rows ----
void BM_Stretch(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    FormLoop(state, kScreenPixels, [&](const PixelRuns& f) {
        uint32_t accY = 0;
        for (int r = 0; r < 384; ++r, accY += 32768)
            f.addStretched(block.Frame() + r * 512, img.pixels.data() + (accY >> 16) * 256, 512, 0, 32768);
    });
}
// The same row by row with level 200.
void BM_StretchLevel(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    FormLoop(state, kScreenPixels, [&](const PixelRuns& f) {
        uint32_t accY = 0;
        for (int r = 0; r < 384; ++r, accY += 32768)
            f.addStretchedScaled(block.Frame() + r * 512, img.pixels.data() + (accY >> 16) * 256, 512, 0, 32768, 200);
    });
}
// The whole operation, clipping included, as the scenes call it.
void BM_StretchCall(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    Loop(state, kScreenPixels, [&] { AddImageStretched(Framebuffer, 0, 0, 512, 512, img); });
}
// The level stretch as the scenes call it, level 200 as in BM_StretchLevel.
void BM_StretchLevelCall(benchmark::State& state) {
    PixelBlock block;
    const Image img = MakeImage(256, 256);
    Loop(state, kScreenPixels, [&] { AddImageStretchedLevel(Framebuffer, 0, 0, 512, 512, img, 200); });
}
void BM_Stretch_Memcpy(benchmark::State& state) { Memcpy(state, kScreenPixels); }

// ---- the picture area copy: 300 rows of a 512-wide picture, panning by a row a frame ----
void BM_LetterboxCopy(benchmark::State& state) {
    PixelBlock block;
    const Image picture = MakeImage(512, 1280);
    int row = 0;
    Loop(state, kPicturePixels, [&] {
        CopyToPictureArea(block.Frame(), picture.pixels, row);
        row = (row + 1) % 980;
    });
}
// The same bytes from the same picture, as one memcpy.
void BM_LetterboxCopy_Memcpy(benchmark::State& state) {
    PixelBlock block;
    const Image picture = MakeImage(512, 1280);
    int row = 0;
    Loop(state, kPicturePixels, [&] {
        std::memcpy(PictureArea(block.Frame()), picture.pixels.data() + row * 512, kPicturePixels * 4);
        row = (row + 1) % 980;
    });
}

// ---- CrossFade of the picture area with a picture of its size (scene six) ----
void BM_CrossFade(benchmark::State& state) {
    PixelBlock block;
    const Image picture = MakeImage(512, 300);
    FormLoop(state, kPicturePixels, [&](const PixelRuns& f) {
        f.crossFade(PictureArea(block.Frame()), PictureArea(block.Frame()), picture.pixels.data(), kPicturePixels, 100,
                    155);
    });
}
void BM_CrossFade_Memcpy(benchmark::State& state) { Memcpy(state, kPicturePixels); }

// ---- a zoom of a 1024 x 768 painting into the picture area at 1.5 (scenes five and seven) ----
void BM_Zoom(benchmark::State& state) {
    PixelBlock block;
    const Image painting = MakeImage(1024, 768);
    const uint32_t step = 43690;  // 1 / 1.5 in 16.16
    FormLoop(state, kPicturePixels, [&](const PixelRuns& f) {
        uint32_t v = 200u << 16;
        for (int r = 0; r < kPictureRows; ++r, v += step)
            f.copyStretched(PictureArea(block.Frame()) + r * 512, painting.pixels.data() + (v >> 16) * 1024, 512,
                            341u << 16, step, 1023);
    });
}
// The whole operation as the scenes call it.
void BM_ZoomCall(benchmark::State& state) {
    PixelBlock block;
    const Image painting = MakeImage(1024, 768);
    Loop(state, kPicturePixels, [&] { ZoomToPictureArea(block.Frame(), painting.pixels, 1024, 768, 1.5, 0); });
}
void BM_Zoom_Memcpy(benchmark::State& state) { Memcpy(state, kPicturePixels); }

// ---- ClearLetterbox: two bands of 21504 pixels ----
void BM_ClearLetterbox(benchmark::State& state) {
    PixelBlock block;
    Loop(state, 2 * 21504, [] { ClearLetterbox(); });
}
void BM_ClearLetterbox_Memcpy(benchmark::State& state) { Memcpy(state, 2 * 21504); }

// Arg 0: the plain loops; 1: SSE2 (skipped where not built).
#define FORMS ->DenseRange(0, 1)

BENCHMARK(BM_Fade) FORMS;
BENCHMARK(BM_Fade_Memcpy);
BENCHMARK(BM_Brighten) FORMS;
BENCHMARK(BM_Brighten_Memcpy);
BENCHMARK(BM_AddImage) FORMS;
BENCHMARK(BM_AddImage_Memcpy);
BENCHMARK(BM_Stretch) FORMS;
BENCHMARK(BM_StretchLevel) FORMS;
BENCHMARK(BM_StretchCall);
BENCHMARK(BM_StretchLevelCall);
BENCHMARK(BM_Stretch_Memcpy);
BENCHMARK(BM_LetterboxCopy);
BENCHMARK(BM_LetterboxCopy_Memcpy);
BENCHMARK(BM_CrossFade) FORMS;
BENCHMARK(BM_CrossFade_Memcpy);
BENCHMARK(BM_Zoom) FORMS;
BENCHMARK(BM_ZoomCall);
BENCHMARK(BM_Zoom_Memcpy);
BENCHMARK(BM_ClearLetterbox);
BENCHMARK(BM_ClearLetterbox_Memcpy);

}  // namespace
