// Render speed of the whole show, headless at 60 frames per second from music time 0 to the
// quit: frames per second over all frames, and each scene's mean frame time.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

namespace {

using Clock = std::chrono::steady_clock;

// The headless driver timing each pass from the end of the one before, by the scene it drew.
class TimingDriver : public HeadlessDriver {
public:
    TimingDriver() : HeadlessDriver(60) {}
    void Started() override { start = last_ = Clock::now(); }
    void Drawn(int scene) override {
        const auto now = Clock::now();
        if (scene >= 0) {
            seconds[scene] += std::chrono::duration<double>(now - last_).count();
            ++frames[scene];
        }
        last_ = now;
    }
    void Stopping() override { total = std::chrono::duration<double>(Clock::now() - start).count(); }

    Clock::time_point start;
    double total = 0;
    std::array<double, kPartCount> seconds{};
    std::array<int64_t, kPartCount> frames{};

private:
    Clock::time_point last_;
};

void BM_WholeShow(benchmark::State& state) {
    for (auto _ : state) {
        PixelBlock block;
        TimingDriver driver;
        ShowLoop(driver, ShowParts()).Run();
        state.counters["frames"] = static_cast<double>(driver.Frame());
        state.counters["fps"] = static_cast<double>(driver.Frame()) / driver.total;
        double slowest = 0;
        for (int i = 0; i < kPartCount; ++i) {
            const double mean = driver.frames[i] ? driver.seconds[i] / driver.frames[i] * 1000 : 0;
            state.counters["scene" + std::to_string(i + 1) + "_ms"] = mean;
            if (mean > slowest) slowest = mean;
        }
        state.counters["slowest_ms"] = slowest;
    }
}
BENCHMARK(BM_WholeShow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
