// Stills of scenes five to eight: the whole show runs once from time 0 at 60 frames per second
// through the headless driver, and the frames at the moments below must hash to the pinned
// values. All eight scenes are built, since the later layouts take their random numbers after
// the earlier scenes' set-up, and the free-running motion carries over from frame to frame.
//
// HARVELA_STILLS_DIR=<dir> writes every still as <dir>/still_<ms>.ppm to look at.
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

namespace {

struct Still {
    int32_t ms;     // a multiple of 50, so that a frame at 60 fps falls on it exactly
    int scene;      // 5 ... 8, the scene that draws it
    uint64_t hash;  // FNV-1a over the bytes of the 512 x 384 pixel words
    const char* what;
};

// Each pinned after looking at its picture.
const Still kStills[] = {
    {137000, 5, 0x10a04b3b41adbe28ull, "swimmers crossing, the chain a knot of glows"},
    {147500, 5, 0xdf991210244fc30full, "first cue: the head darts up"},
    {156000, 5, 0x980d09c388002686ull, "the chain spread out, whole landscape"},
    {166000, 6, 0x4db58890e932ceafull, "sword pan, the shape rising into the lower band"},
    {174000, 6, 0xc4a52b08a0317c7cull, "roast painting, arms opening, motes"},
    {184000, 6, 0xcf718a8dc282b1d1ull, "jaws pan, motes drifting out"},
    {186500, 6, 0x1146c8d642056a71ull, "fade to white"},
    {187200, 7, 0x1edecf0355d38673ull, "opening flash over the doubled painting"},
    {195000, 7, 0x8ab442116b4f2049ull, "arm descending, screen of noise, sphere and rings"},
    {205000, 7, 0x8f75f02b989ecf57ull, "tunnel and emblem on the screen, sphere drifting"},
    {213000, 7, 0x9b53427cbabea3efull, "arm leaving, fade to black"},
    {222000, 8, 0xcfdd54f0de9bf0e6ull, "first names over the bears"},
    {232500, 8, 0xf4d8cc4f7ac1341cull, "the jump"},
    {241500, 8, 0x8b82f432a74f1d79ull, "caption and first wave"},
    {248000, 8, 0x786629092d8d94e9ull, "title card under the fade-out"},
};

void WritePpm(const std::string& path, const uint32_t* p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", kScreenWidth, kScreenHeight);
    for (int i = 0; i < kScreenPixels; ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p[i] >> 16), static_cast<unsigned char>(p[i] >> 8),
                                      static_cast<unsigned char>(p[i])};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

TEST(ShowStills, PinnedFramesOfScenesFiveToEight) {
    PixelBlock block;
    HeadlessDriver driver(60);
    Sequencer sequencer(driver, ShowParts());
    sequencer.Build();
    sequencer.StartClock();
    const char* dir = std::getenv("HARVELA_STILLS_DIR");

    size_t next = 0;
    const size_t count = sizeof kStills / sizeof kStills[0];
    while (next < count && !driver.QuitPosted()) {
        const int64_t frame = driver.Frame();
        const int32_t ms = driver.TimeOfFrame(frame);
        sequencer.TickFrameClock();
        sequencer.DrawFrame();
        if (ms != kStills[next].ms) continue;
        const Still& s = kStills[next++];
        const uint64_t hash = HashFrame(block.Frame(), kScreenPixels);
        std::printf("still %6d ms (frame %" PRId64 ")  0x%016" PRIx64 "  %s\n", ms, frame, hash, s.what);
        if (dir) WritePpm(std::string(dir) + "/still_" + std::to_string(ms) + ".ppm", block.Frame());
        EXPECT_EQ(sequencer.LastDrawn(), s.scene - 1) << "at " << ms << " ms";
        EXPECT_EQ(hash, s.hash) << "the still at " << ms << " ms (scene " << s.scene << ", " << s.what
                                << ") changed";
    }
    EXPECT_EQ(next, count) << "the show ended before the still at " << kStills[next < count ? next : 0].ms << " ms";
    // Nothing was written into the spare frames around the target.
    const uint32_t* frame = block.Frame();
    for (int i = 1; i <= kScreenPixels; ++i) {
        ASSERT_EQ(frame[-i], 0u) << "spare frame before the target, " << i << " pixels back";
        ASSERT_EQ(frame[kScreenPixels - 1 + i], 0u) << "spare frame after the target, " << i << " pixels on";
    }
}

}  // namespace
