// Stills of scenes one to four: the show runs once from time 0 at 60 frames per second through
// the headless driver, and the frames at the moments below must hash to the pinned values.
// Only scenes one to four are built, so the random numbers their draws take do not depend on
// the later scenes' set-up.
//
// HARVELA_STILLS_DIR=<dir> writes every still as <dir>/still_<ms>.png to look at.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/sequencer.h"
#include "core/show_driver.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tests/common/frame_hash.h"
#include "png_out.h"

namespace {

struct Still {
    int64_t frame;  // at 60 fps; its music time is frame * 1000 / 60, rounded
    int scene;      // 1 ... 4, the scene that draws it
    uint64_t hash;  // FNV-1a over the 512 x 384 pixel words
    const char* what;
};

// Each pinned after looking at its picture.
const Still kStills[] = {
    {600, 1, 0x93b285c92ec8e1d7ull, "10000 ms: fade-in complete, mountains"},
    {1230, 1, 0x22b267d87c8c3f45ull, "20500 ms: caption flash"},
    {1650, 1, 0xcd81fe63361ffe35ull, "27500 ms: second title"},
    {2430, 1, 0xc1b718f4c17a8aaeull, "40500 ms: birth flash"},
    {2700, 1, 0x09ce3fc1ba24b9e2ull, "45000 ms: fairies flying at the viewer"},
    {3300, 2, 0xb78f34a6ca173110ull, "55000 ms: panorama, first flare"},
    {3800, 2, 0x1562547e465b72f1ull, "63333 ms: paddle rising, sparks"},
    {4500, 2, 0xd304fd79e33fb6f7ull, "75000 ms: fourth flare, paddle at rest"},
    {4920, 3, 0x08ae0d2c95f43502ull, "82000 ms: landscape and glow stream"},
    {5400, 3, 0xfe776dbce4ab700dull, "90000 ms: blob rising"},
    {6100, 3, 0x0cdc01e95837d8a4ull, "101667 ms: blob at rest"},
    {6500, 4, 0x34e46744a01944c8ull, "108333 ms: figure, world at the right"},
    {7160, 4, 0x0e642e9312fe7ebcull, "119333 ms: mid-scene, figure close"},
    {7700, 4, 0x81c44a123eea501cull, "128333 ms: world turned and slid left"},
};

TEST(PartsAStills, PinnedFramesOfTheShow) {
    PixelBlock block;
    HeadlessDriver driver(60);
    PartFactories factories{MakePartOne, MakePartTwo, MakePartThree, MakePartFour};
    Sequencer sequencer(driver, factories);
    sequencer.Build();
    sequencer.StartClock();
    const char* dir = std::getenv("HARVELA_STILLS_DIR");

    size_t next = 0;
    const size_t count = sizeof kStills / sizeof kStills[0];
    while (next < count) {
        const int64_t frame = driver.Frame();
        sequencer.TickFrameClock();
        sequencer.DrawFrame();
        if (frame != kStills[next].frame) continue;
        const Still& s = kStills[next++];
        const int32_t ms = driver.TimeOfFrame(frame);
        SCOPED_TRACE(s.what);
        EXPECT_EQ(sequencer.LastDrawn(), s.scene - 1);
        const uint64_t hash = HashFrame(block.Frame(), kScreenPixels);
        std::printf("still %6" PRId64 " %6d ms  0x%016" PRIx64 "  %s\n", frame, ms, hash, s.what);
        if (dir) WriteFramePng(std::string(dir) + "/still_" + std::to_string(ms) + ".png", block.Frame(), 512, 384);
        EXPECT_EQ(hash, s.hash);
    }
    // Nothing was written into the spare frames around the target.
    const uint32_t* frame = block.Frame();
    for (int i = 1; i <= kScreenPixels; ++i) {
        ASSERT_EQ(frame[-i], 0u);
        ASSERT_EQ(frame[kScreenPixels - 1 + i], 0u);
    }
}

}  // namespace
