// Render speed of the whole show, headless at 60 frames per second from music time 0 to the
// quit: frames per second over all frames, and each scene's mean frame time.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

namespace {

void BM_WholeShow(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        PixelBlock block;
        HeadlessDriver driver(60);
        Sequencer sequencer(driver, ShowParts());
        sequencer.Build();
        // Started after Build, so the first frame's duration does not include the scenes' setup.
        sequencer.StartClock();
        std::array<double, kPartCount> seconds{};
        std::array<int64_t, kPartCount> frames{};
        const auto start = Clock::now();
        while (!driver.QuitPosted()) {
            const auto t0 = Clock::now();
            sequencer.TickFrameClock();
            sequencer.DrawFrame();
            const int scene = sequencer.LastDrawn();
            // LastDrawn is -1 when no scene was drawn; such a frame still counts in the total but
            // in no scene's mean.
            if (scene >= 0) {
                seconds[scene] += std::chrono::duration<double>(Clock::now() - t0).count();
                ++frames[scene];
            }
        }
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["frames"] = static_cast<double>(driver.Frame());
        state.counters["fps"] = static_cast<double>(driver.Frame()) / total;
        double slowest = 0;
        for (int i = 0; i < kPartCount; ++i) {
            // A scene that was never drawn reports 0 instead of dividing by zero. The factor 1000
            // turns seconds into milliseconds: 0.6 s over 300 frames gives 2 ms.
            const double mean = frames[i] ? seconds[i] / frames[i] * 1000 : 0;
            state.counters["scene" + std::to_string(i + 1) + "_ms"] = mean;
            if (mean > slowest) slowest = mean;
        }
        state.counters["slowest_ms"] = slowest;
        // Runs after the total is taken, so closing down does not lower the frame rate.
        sequencer.Teardown();
    }
}
// One iteration is a complete run of the show.
BENCHMARK(BM_WholeShow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
