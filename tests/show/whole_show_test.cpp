#include <gtest/gtest.h>

#include <array>

#include "core/clock.h"
#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

namespace {

// The scene whose master span holds t strictly inside it, or -1.
int SceneAt(int32_t t) {
    for (int i = 0; i < kPartCount; ++i)
        if (t > kSceneSpans[i].start && t < kSceneSpans[i].End()) return i;
    return -1;
}

TEST(WholeShow, EveryScenePlaysInItsSpanAndTheShowQuitsAt253000) {
    PixelBlock block;
    HeadlessDriver driver(30);
    Sequencer sequencer(driver, ShowParts());
    sequencer.Build();
    sequencer.StartClock();
    std::array<int, kPartCount> frames{};
    int64_t quitFrame = -1;
    while (!driver.QuitPosted()) {
        const int64_t frame = driver.Frame();
        ASSERT_LT(frame, 10000) << "the show never quit";
        sequencer.TickFrameClock();
        ASSERT_EQ(FrameSeconds, 1.0 / 30);
        sequencer.DrawFrame();
        ASSERT_EQ(sequencer.LastDrawn(), SceneAt(MusicTime)) << "at " << MusicTime;
        if (sequencer.LastDrawn() >= 0) ++frames[sequencer.LastDrawn()];
        if (driver.QuitPosted()) quitFrame = frame;
        ASSERT_EQ(Framebuffer, block.Frame());
    }
    // 253000 ms is frame 7590 at 30 frames per second: the first frame at or after the end.
    EXPECT_EQ(quitFrame, 7590);
    EXPECT_EQ(driver.TimeOfFrame(quitFrame), 253000);
    EXPECT_EQ(driver.Frame(), 7591);  // the quitting frame was still presented
    for (int i = 0; i < kPartCount; ++i) EXPECT_GT(frames[i], 700) << "scene " << i + 1;
    sequencer.Teardown();
}

}  // namespace
