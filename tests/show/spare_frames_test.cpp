#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/sequencer.h"
#include "core/show_driver.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

#if defined(__SANITIZE_ADDRESS__)
#define HARVELA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HARVELA_ASAN 1
#endif
#endif
#ifdef HARVELA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The master spans: scene k is on strictly between kEnds[k] and kEnds[k + 1].
constexpr int32_t kEnds[kPartCount + 1] = {0, 53400, 80000, 106700, 132000, 160000, 186700, 213400, 253000};

using Window = std::pair<int32_t, int32_t>;  // music time [from, to) in ms

// Runs the show at a fixed frame rate through windows of music time: every frame lasts one
// period on the frame clock, as with HeadlessDriver, and between windows the music jumps ahead.
class WindowDriver : public ShowDriver {
public:
    WindowDriver(int32_t fps, std::vector<Window> windows) : fps_(fps), windows_(std::move(windows)) {}
    void InitSound() override {}
    void CloseSound() override {}
    int32_t MusicPosition() override {
        const Window& w = windows_[window_];
        return w.first + static_cast<int32_t>((inWindow_ * 2000 + fps_) / (2 * static_cast<int64_t>(fps_)));
    }
    int64_t ReadCounter() override {
        if (!clockStarted_) {
            clockStarted_ = true;
            return 0;
        }
        return frames_ + 1;
    }
    int64_t CounterFrequency() override { return fps_; }
    void Present() override {
        ++frames_;
        ++inWindow_;
        if (MusicPosition() >= windows_[window_].second) {
            inWindow_ = 0;
            done_ = ++window_ == windows_.size();
            if (done_) window_ = windows_.size() - 1;
        }
    }
    void PostQuit() override { quit_ = true; }

    bool Done() const { return done_ || quit_; }
    bool QuitPosted() const { return quit_; }
    int64_t Frames() const { return frames_; }

private:
    int32_t fps_;
    std::vector<Window> windows_;
    size_t window_ = 0;
    int64_t inWindow_ = 0, frames_ = 0;
    bool clockStarted_ = false, done_ = false, quit_ = false;
};

// Whether n words from p are all zero: the first is, and every word equals the next, at the
// speed of one memcmp over the frame.
bool AllZero(const uint32_t* p, size_t n) { return p[0] == 0 && std::memcmp(p, p + 1, (n - 1) * 4) == 0; }

int64_t FirstNonZero(const uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return static_cast<int64_t>(i);
    return -1;
}

struct RateRun {
    const char* name;
    int32_t fps;
    int scene;  // -1: the whole show
};

// The music the run covers. The whole show, or one scene's span at 1000 frames per second: a
// quarter of a million frames in all, too many for the sanitizer build, which takes the first
// three seconds of each scene and the last one (the way into the next) instead.
std::vector<Window> WindowsOf(const RateRun& run) {
    if (run.scene < 0) return {{0, INT_MAX}};
    const int32_t from = kEnds[run.scene];
    const int32_t to = kEnds[run.scene + 1] + (run.scene == kPartCount - 1 ? 1 : 0);  // the last: through the quit
#ifdef HARVELA_ASAN
    return {{from, from + 3000}, {to - 1000, to}};
#else
    return {{from, to}};
#endif
}

class SpareFrames : public ::testing::TestWithParam<RateRun> {};

// Few frames with long steps of free-running motion, or every millisecond with tiny ones.
// Writes that miss the target by less than a frame land in the spare frames before and after
// it, which must stay zero throughout.
TEST_P(SpareFrames, StayZeroAtOddFrameRates) {
    const RateRun run = GetParam();
    PixelBlock block;
    uint32_t* const before = block.Frame() - kScreenPixels;
    uint32_t* const after = block.Frame() + kScreenPixels;
    ASSERT_TRUE(block.Contains(before, 3 * int64_t{kScreenPixels}));
    WindowDriver driver(run.fps, WindowsOf(run));
    Sequencer sequencer(driver, ShowParts());
    sequencer.Build();
#ifdef HARVELA_ASAN
    // Poisoned, the spare frames stop the show at the first write into them, at the line that
    // makes it, at no cost per frame.
    ASAN_POISON_MEMORY_REGION(before, kScreenPixels * 4);
    ASAN_POISON_MEMORY_REGION(after, kScreenPixels * 4);
#endif
    sequencer.StartClock();
    while (!driver.Done()) {
        const int64_t frame = driver.Frames();
        ASSERT_LT(frame, int64_t{253} * run.fps + 1) << "the show never quit";
        sequencer.TickFrameClock();
        sequencer.DrawFrame();
        ASSERT_EQ(Framebuffer, block.Frame()) << "frame " << frame;
        if (run.scene >= 0 && MusicTime > kEnds[run.scene] && MusicTime < kEnds[run.scene + 1]) {
            ASSERT_EQ(sequencer.LastDrawn(), run.scene) << "at " << MusicTime;
        }
#ifndef HARVELA_ASAN
        ASSERT_TRUE(AllZero(before, kScreenPixels))
            << "at " << MusicTime << " ms: word " << FirstNonZero(before, kScreenPixels) << " of the frame before";
        ASSERT_TRUE(AllZero(after, kScreenPixels))
            << "at " << MusicTime << " ms: word " << FirstNonZero(after, kScreenPixels) << " of the frame after";
#endif
    }
    // The whole show has a frame at every period up to and including the one at 253 s, which
    // quits; so does the last scene's run.
    if (run.scene < 0) {
        EXPECT_EQ(driver.Frames(), int64_t{253} * run.fps + 1);
    }
    EXPECT_EQ(driver.QuitPosted(), run.scene < 0 || run.scene == kPartCount - 1);
    sequencer.Teardown();
#ifdef HARVELA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(before, kScreenPixels * 4);
    ASAN_UNPOISON_MEMORY_REGION(after, kScreenPixels * 4);
#endif
    EXPECT_TRUE(AllZero(before, kScreenPixels)) << FirstNonZero(before, kScreenPixels);
    EXPECT_TRUE(AllZero(after, kScreenPixels)) << FirstNonZero(after, kScreenPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SpareFrames,
    ::testing::Values(RateRun{"WholeShowAt1fps", 1, -1}, RateRun{"WholeShowAt7fps", 7, -1}, RateRun{"SceneOneAt1000fps", 1000, 0},
                      RateRun{"SceneTwoAt1000fps", 1000, 1}, RateRun{"SceneThreeAt1000fps", 1000, 2},
                      RateRun{"SceneFourAt1000fps", 1000, 3}, RateRun{"SceneFiveAt1000fps", 1000, 4},
                      RateRun{"SceneSixAt1000fps", 1000, 5}, RateRun{"SceneSevenAt1000fps", 1000, 6},
                      RateRun{"SceneEightAt1000fps", 1000, 7}),
    [](const ::testing::TestParamInfo<RateRun>& info) { return std::string(info.param.name); });

}  // namespace
