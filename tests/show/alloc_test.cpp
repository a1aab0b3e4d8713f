#include <gtest/gtest.h>

#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tests/common/alloc_counter.h"

namespace {

// A driver whose music position the test sets frame by frame.
class ScriptedDriver : public ShowDriver {
public:
    void InitSound() override {}
    void CloseSound() override {}
    int32_t MusicPosition() override { return time; }
    int64_t ReadCounter() override { return ++counter; }
    int64_t CounterFrequency() override { return 60; }
    void Present() override {}
    void PostQuit() override {}
    int32_t time = 0;
    int64_t counter = 0;
};

TEST(Allocations, NoSceneAllocatesWhileItDraws) {
    PixelBlock block;
    ScriptedDriver driver;
    Sequencer sequencer(driver, ShowParts());
    sequencer.Build();
    sequencer.StartClock();
    for (int scene = 0; scene < kPartCount; ++scene) {
        // A hundred frames a few seconds into the scene, and a hundred near its busiest end.
        for (int32_t offset : {3000, 20000}) {
            const int64_t before = AllocationCount();
            for (int i = 0; i < 100; ++i) {
                driver.time = kSceneSpans[scene].start + offset + i * 16;
                sequencer.TickFrameClock();
                sequencer.DrawFrame();
                ASSERT_EQ(sequencer.LastDrawn(), scene);
            }
            EXPECT_EQ(AllocationCount() - before, 0) << "scene " << scene + 1 << " at +" << offset;
        }
    }
    sequencer.Teardown();
}

}  // namespace
