#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/show_loop.h"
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

using Window = std::pair<int32_t, int32_t>;  // music time [from, to) in ms

// Whether n words from p are all zero: the first is, and every word equals the next, at the
// speed of one memcmp over the frame.
bool AllZero(const uint32_t* p, size_t n) { return p[0] == 0 && std::memcmp(p, p + 1, (n - 1) * 4) == 0; }

int64_t FirstNonZero(const uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return static_cast<int64_t>(i);
    return -1;
}

// Runs the show at a fixed frame rate through windows of music time: every frame lasts one
// period on the frame clock, as with HeadlessDriver, and between windows the music jumps ahead.
// Each frame is checked as it is drawn: the spare frames before and after the target stay zero
// (in the sanitizer build they are poisoned instead, which stops the show at the write itself),
// and inside the scene's span the scene is the one that draws.
class WindowDriver : public HeadlessDriver {
public:
    WindowDriver(int32_t fps, std::vector<Window> windows, int scene, const PixelBlock& block)
        : HeadlessDriver(fps), windows_(std::move(windows)), scene_(scene), block_(block) {}
    int32_t MusicPosition() override { return windows_[window_].first + TimeOfFrame(inWindow_); }
    void Present() override {
        HeadlessDriver::Present();
        ++inWindow_;
        if (MusicPosition() >= windows_[window_].second) {
            inWindow_ = 0;
            done_ = ++window_ == windows_.size();
            if (done_) window_ = windows_.size() - 1;
        }
    }

    Pass NextPass() override {
        if (done_ || QuitPosted() || ::testing::Test::HasFatalFailure()) return Pass::kEnd;
        if (Frame() > int64_t{253} * Fps()) {
            ADD_FAILURE() << "the show never quit";
            return Pass::kEnd;
        }
        return Pass::kFrame;
    }
    void Drawn(int scene) override {
        ASSERT_EQ(Framebuffer, block_.Frame()) << "frame " << Frame() - 1;
        if (scene_ >= 0 && MusicTime > kSceneSpans[scene_].start && MusicTime < kSceneSpans[scene_].End()) {
            ASSERT_EQ(scene, scene_) << "at " << MusicTime;
        }
#ifndef HARVELA_ASAN
        const uint32_t* before = block_.Frame() - kScreenPixels;
        const uint32_t* after = block_.Frame() + kScreenPixels;
        ASSERT_TRUE(AllZero(before, kScreenPixels))
            << "at " << MusicTime << " ms: word " << FirstNonZero(before, kScreenPixels) << " of the frame before";
        ASSERT_TRUE(AllZero(after, kScreenPixels))
            << "at " << MusicTime << " ms: word " << FirstNonZero(after, kScreenPixels) << " of the frame after";
#endif
    }

private:
    std::vector<Window> windows_;
    int scene_;
    const PixelBlock& block_;
    size_t window_ = 0;
    int64_t inWindow_ = 0;
    bool done_ = false;
};

struct RateRun {
    const char* name;
    int32_t fps;
    int scene;  // -1: the whole show
};

// The music the run covers: the whole show, or at 1000 frames per second the first second of
// one scene (its set-up and its first thousand tiny steps) and its last half second (the way
// into the next). Every frame of the whole show at the ordinary 60 has its spare frames
// checked on the fingerprint's run (whole_show_test.cpp); these windows are for what steps of
// a millisecond do differently.
std::vector<Window> WindowsOf(const RateRun& run) {
    if (run.scene < 0) return {{0, INT_MAX}};
    const int32_t from = kSceneSpans[run.scene].start;
    const int32_t to = kSceneSpans[run.scene].End() + (run.scene == kPartCount - 1 ? 1 : 0);  // the last: through the quit
    return {{from, from + 1000}, {to - 500, to}};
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
    WindowDriver driver(run.fps, WindowsOf(run), run.scene, block);
    ShowLoop loop(driver, ShowParts());
    loop.Start();
#ifdef HARVELA_ASAN
    // Poisoned, the spare frames stop the show at the first write into them, at the line that
    // makes it, at no cost per frame.
    ASAN_POISON_MEMORY_REGION(before, kScreenPixels * 4);
    ASAN_POISON_MEMORY_REGION(after, kScreenPixels * 4);
#endif
    while (loop.Step() != ShowLoop::Pass::kEnd) {
    }
    loop.Stop();
#ifdef HARVELA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(before, kScreenPixels * 4);
    ASAN_UNPOISON_MEMORY_REGION(after, kScreenPixels * 4);
#endif
    ASSERT_FALSE(HasFatalFailure());
    // The whole show has a frame at every period up to and including the one at 253 s, which
    // quits; so does the last scene's run.
    if (run.scene < 0) {
        EXPECT_EQ(driver.Frame(), int64_t{253} * run.fps + 1);
    }
    EXPECT_EQ(driver.QuitPosted(), run.scene < 0 || run.scene == kPartCount - 1);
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
