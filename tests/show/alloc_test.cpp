/*
 * Plays a hundred frames at each of two places in every scene and expects no allocation in any of
 * these runs. The loop takes its music time and its passes from the driver. NextPass notes the
 * allocation count before a run's first frame; Drawn stores the difference after its last and
 * moves on to the next run.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/clock.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tests/common/alloc_counter.h"

namespace {

// Runs of a hundred frames at music times the test picks: for every scene one a few seconds
// in and one near its busiest end, the allocations of each run counted.
class RunsDriver : public LoopDriver {
public:
    static constexpr int kFramesPerRun = 100;
    static constexpr std::array<int32_t, 2> kOffsets = {3000, 20000};
    static constexpr int kRuns = kPartCount * static_cast<int>(kOffsets.size());
    // Two runs in a row share a scene: run 5 is scene 2 at offset 20000.
    static int SceneOf(int run) { return run / static_cast<int>(kOffsets.size()); }
    static int32_t OffsetOf(int run) { return kOffsets[static_cast<size_t>(run) % kOffsets.size()]; }

    void InitSound() override {}
    void CloseSound() override {}
    int32_t MusicPosition() override { return kSceneSpans[SceneOf(run_)].start + OffsetOf(run_) + frame_ * 16; }
    int64_t ReadCounter() override { return ++counter_; }
    int64_t CounterFrequency() override { return 60; }
    void Present() override {}
    void PostQuit() override {}

    Pass NextPass() override {
        // A failed ASSERT in Drawn leaves only Drawn, so the loop has to be ended here.
        if (run_ == kRuns || ::testing::Test::HasFatalFailure()) return Pass::kEnd;
        if (frame_ == 0) before_ = AllocationCount();
        return Pass::kFrame;
    }
    void Drawn(int scene) override {
        const int64_t after = AllocationCount();
        ASSERT_EQ(scene, SceneOf(run_)) << "at " << MusicTime;
        if (++frame_ < kFramesPerRun) return;
        allocations[run_] = after - before_;
        frame_ = 0;
        ++run_;
    }
    std::array<int64_t, kRuns> allocations{};

private:
    int run_ = 0, frame_ = 0;
    int64_t before_ = 0, counter_ = 0;
};

TEST(Allocations, NoSceneAllocatesWhileItDraws) {
    PixelBlock block;
    RunsDriver driver;
    ShowLoop(driver, ShowParts()).Run();
    // Runs not reached keep their initial 0 and would pass the check below.
    ASSERT_FALSE(HasFatalFailure());
    for (int run = 0; run < RunsDriver::kRuns; ++run)
        EXPECT_EQ(driver.allocations[run], 0)
            << "scene " << RunsDriver::SceneOf(run) + 1 << " at +" << RunsDriver::OffsetOf(run);
}

}  // namespace
