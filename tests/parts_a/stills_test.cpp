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
    {600, 1, 0xc8fd57df1c94a1b3ull, "10000 ms: fade-in complete, mountains"},
    {1230, 1, 0x5ae32f991860c414ull, "20500 ms: caption flash"},
    {1650, 1, 0x419710d055da015dull, "27500 ms: second title"},
    {2430, 1, 0x740ddf814213d7a1ull, "40500 ms: birth flash"},
    {2700, 1, 0xf7fcc747b3f62387ull, "45000 ms: fairies flying at the viewer"},
    {3300, 2, 0xfe4c2220151a2d5eull, "55000 ms: panorama, first flare"},
    {3800, 2, 0xa0ff8adc5ab9dd59ull, "63333 ms: paddle rising, sparks"},
    {4500, 2, 0x368fb04c1f009066ull, "75000 ms: fourth flare, paddle at rest"},
    {4920, 3, 0x9a827ea618eb4fe0ull, "82000 ms: landscape and glow stream"},
    {5400, 3, 0x6ade3574e992baa4ull, "90000 ms: blob rising"},
    {6100, 3, 0xc9efb01c72cb22f3ull, "101667 ms: blob at rest"},
    {6500, 4, 0x289341879caf8e18ull, "108333 ms: figure, world at the right"},
    {7160, 4, 0x61463e6979041b05ull, "119333 ms: mid-scene, figure close"},
    {7700, 4, 0x9a1f2e46bff30d19ull, "128333 ms: world turned and slid left"},
};

uint64_t HashFrame(const uint32_t* p) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kScreenPixels; ++i) {
        for (int s = 0; s < 32; s += 8) {
            h ^= (p[i] >> s) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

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
        const uint64_t hash = HashFrame(block.Frame());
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
