#include <gtest/gtest.h>

#include <array>

#include "core/clock.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

namespace {

// The scene whose master span holds t strictly inside it, or -1.
int SceneAt(int32_t t) {
    for (int i = 0; i < kPartCount; ++i)
        if (t > kSceneSpans[i].start && t < kSceneSpans[i].End()) return i;
    return -1;
}

// The show at 30 frames per second, each frame checked as it is drawn.
class CheckingDriver : public HeadlessDriver {
public:
    explicit CheckingDriver(const PixelBlock& block) : HeadlessDriver(30), block_(block) {}
    Pass NextPass() override {
        if (::testing::Test::HasFatalFailure()) return Pass::kEnd;
        if (Frame() >= 10000) {
            ADD_FAILURE() << "the show never quit";
            return Pass::kEnd;
        }
        return HeadlessDriver::NextPass();
    }
    void Drawn(int scene) override {
        const int64_t frame = Frame() - 1;
        ASSERT_EQ(FrameSeconds, 1.0 / 30) << "frame " << frame;
        ASSERT_EQ(scene, SceneAt(MusicTime)) << "at " << MusicTime;
        ASSERT_EQ(Framebuffer, block_.Frame());
        if (scene >= 0) ++frames[scene];
        if (QuitPosted() && quitFrame < 0) quitFrame = frame;
    }
    std::array<int, kPartCount> frames{};
    int64_t quitFrame = -1;

private:
    const PixelBlock& block_;
};

TEST(WholeShow, EveryScenePlaysInItsSpanAndTheShowQuitsAt253000) {
    PixelBlock block;
    CheckingDriver driver(block);
    ShowLoop(driver, ShowParts()).Run();
    ASSERT_FALSE(HasFatalFailure());
    // 253000 ms is frame 7590 at 30 frames per second: the first frame at or after the end.
    EXPECT_EQ(driver.quitFrame, 7590);
    EXPECT_EQ(driver.TimeOfFrame(driver.quitFrame), 253000);
    EXPECT_EQ(driver.Frame(), 7591);  // the quitting frame was still presented
    for (int i = 0; i < kPartCount; ++i) EXPECT_GT(driver.frames[i], 700) << "scene " << i + 1;
}

}  // namespace
