// The whole show from music time 0 until it quits, on the run at 60 frames per second the
// fingerprint takes (show_at_60fps.h): on every frame the scene whose span holds its music
// time is the one that draws (none on a span's first or last ms), on the frame clock of 1/60 s,
// leaving the show's frame the target and the spare frames around it zero (writes that miss
// the target by less than a frame land there); the show quits on the frame at 253000 ms.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "core/sequencer.h"
#include "tests/show/show_at_60fps.h"

namespace {

// The scene whose master span holds t strictly inside it, or -1.
int SceneAt(int32_t t) {
    for (int i = 0; i < kPartCount; ++i)
        if (t > kSceneSpans[i].start && t < kSceneSpans[i].End()) return i;
    return -1;
}

TEST(WholeShow, EveryScenePlaysInItsSpanAndTheShowQuitsAt253000) {
    const ShowRun& run = ShowAt60Fps();
    ASSERT_EQ(run.code, 0) << run.messages;
    // At 60 frames per second every frame has a music time of its own.
    std::map<int32_t, int> drawnAt;
    std::array<int, kPartCount> frames{};
    for (const ShowRun::Draw& d : run.draws) {
        ASSERT_EQ(d.frameSeconds, 1.0 / 60) << "at " << d.musicTime;
        ASSERT_TRUE(d.leftTheShowsFrame) << "at " << d.musicTime;
        ASSERT_TRUE(d.spareFramesZero) << "a write next to the frame at " << d.musicTime << " ms, scene " << d.scene + 1;
        ASSERT_TRUE(drawnAt.emplace(d.musicTime, d.scene).second) << "two draws at " << d.musicTime;
        ++frames[static_cast<size_t>(d.scene)];
    }
    ASSERT_FALSE(run.hashes.empty());
    size_t frameDraws = 0;
    for (size_t n = 0; n < run.hashes.size(); ++n) {
        const FrameLine line = FrameLineOf(run.hashes[n]);
        ASSERT_EQ(line.frame, static_cast<int64_t>(n)) << run.hashes[n];
        const auto drawn = drawnAt.find(line.ms);
        ASSERT_EQ(drawn == drawnAt.end() ? -1 : drawn->second, SceneAt(line.ms)) << "at " << line.ms;
        frameDraws += drawn != drawnAt.end();
    }
    EXPECT_EQ(frameDraws, run.draws.size()) << "draws at music times of no frame";
    // 253000 ms is frame 15180 at 60 frames per second: the first frame at or after the end,
    // still presented, and the last.
    const FrameLine last = FrameLineOf(run.hashes.back());
    EXPECT_EQ(last.frame, 15180);
    EXPECT_EQ(last.ms, 253000);
    for (int i = 0; i < kPartCount; ++i) EXPECT_GT(frames[static_cast<size_t>(i)], 1400) << "scene " << i + 1;
}

}  // namespace
