#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_pacer.h"
#include "platform/scaled_picture.h"

namespace {

// A counter of 1000 ticks a second, pictures asked for at these readings.
std::vector<int64_t> Sleeps(const std::vector<int64_t>& asks, int hz, bool vsync) {
    FramePacer pacer;
    std::vector<int64_t> sleeps;
    for (int64_t now : asks) sleeps.push_back(pacer.SleepBefore(now, 1000, hz, vsync));
    return sleeps;
}

TEST(FramePacer, AtMostOnePicturePerRefresh) {
    // A fast loop at 50 Hz (20 ms): it sleeps to the next refresh each time, late pictures
    // start a new count rather than making up with a burst.
    EXPECT_EQ(Sleeps({0, 1, 21, 41, 100, 101}, 50, false), (std::vector<int64_t>{0, 19, 19, 19, 0, 19}));
    // The schedule keeps its own steps, not the time slept: a loop woken 2 ms late catches up.
    EXPECT_EQ(Sleeps({0, 1, 22, 41}, 50, false), (std::vector<int64_t>{0, 19, 18, 19}));
    // Unknown refresh rates count as 60 Hz (16 ms at this counter).
    EXPECT_EQ(Sleeps({0, 1}, 0, false), Sleeps({0, 1}, 60, false));
    EXPECT_EQ(Sleeps({0, 1}, 1, false), (std::vector<int64_t>{0, 15}));
}

TEST(FramePacer, WithVSyncOnlyATenthAboveTheRefresh) {
    // 50 Hz with VSync: a display that waits itself is never held back; one whose driver
    // ignores the wait gets pictures 18 ms apart.
    EXPECT_EQ(Sleeps({0, 20, 40, 60}, 50, true), (std::vector<int64_t>{0, 0, 0, 0}));
    EXPECT_EQ(Sleeps({0, 1}, 50, true), (std::vector<int64_t>{0, 17}));
}

TEST(ScaledPicture, FillsTheHeightAt4By3CentredWithTheWholeFactorThatFits) {
    struct Case {
        int32_t w, h;
        ScaledPicture want;
        bool exact;
    } cases[] = {
        {1920, 1080, {240, 0, 1440, 1080, 2}, false},
        {1280, 1024, {0, 32, 1280, 960, 2}, false},   // narrower than 4:3: the width fills
        {1024, 768, {0, 0, 1024, 768, 2}, true},
        {1600, 1200, {0, 0, 1600, 1200, 3}, false},
        {1536, 1152, {0, 0, 1536, 1152, 3}, true},
        {3840, 2160, {480, 0, 2880, 2160, 5}, false},
        {512, 384, {0, 0, 512, 384, 1}, true},
        {400, 300, {0, 0, 400, 300, 1}, false},       // smaller than the picture: smoothed down
    };
    for (const Case& c : cases) {
        const ScaledPicture s = FitPicture(c.w, c.h, 512, 384);
        EXPECT_EQ((std::vector<int32_t>{s.x, s.y, s.width, s.height, s.whole}),
                  (std::vector<int32_t>{c.want.x, c.want.y, c.want.width, c.want.height, c.want.whole}))
            << c.w << "x" << c.h;
        EXPECT_EQ(s.Exact(512, 384), c.exact) << c.w << "x" << c.h;
    }
}

TEST(ScaledPicture, RepeatPixelsMakesSquaresOfEachPixel) {
    const uint32_t picture[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    std::vector<uint32_t> out(6 * 4 + 1, 0xDEAD);    // one more, which stays untouched
    RepeatPixels(picture, 3, 2, 2, out.data());
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3,
                                          4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6, 0xDEAD}));
}

TEST(ScaledPicture, PictureScalerBlendsOnlyWherePixelsMeet) {
    // 2 x 2 pixels, each repeated twice and then stretched from 4 to 5: of five columns (and
    // rows) the first two show the first pixel, the middle one the two half and half, the last
    // two the second.
    const uint32_t a = 0x00000000, b = 0x00FF8040, c = 0xFF00FF00, d = 0x00FFFFFF;
    const uint32_t picture[] = {a, b, c, d};
    ScaledPicture fit;
    fit.width = fit.height = 5;
    fit.whole = 2;
    std::vector<uint32_t> out(25, 0xDEADBEEF);
    PictureScaler scaler;
    for (int run = 0; run < 2; ++run) {  // the second run reuses the tables
        scaler.Scale(picture, 2, 2, fit, out.data());
        const uint32_t ab = 0x007F4020, cd = 0x7F7FFF7F;
        EXPECT_EQ((std::vector<uint32_t>(out.begin(), out.begin() + 5)), (std::vector<uint32_t>{a, a, ab, b, b}));
        EXPECT_EQ((std::vector<uint32_t>(out.begin() + 20, out.end())), (std::vector<uint32_t>{c, c, cd, d, d}));
        EXPECT_EQ(out[5 + 1], a);
        EXPECT_EQ(out[10 + 0], 0x7F007F00u);              // a and c half and half
        EXPECT_EQ(out[10 + 2], 0x3F7F9F4Fu);              // all four: the two blends blended
    }
}

}  // namespace
