// The fingerprint test's report of changed frames: ranges, the spread compared, pixel counts.
#include <gtest/gtest.h>

#include "tests/show/fingerprint_report.h"

namespace {

TEST(FingerprintReport, RangesOfChangedFrames) {
    struct Case {
        std::vector<int64_t> frames;
        size_t maxRanges;
        const char* text;
        size_t ranges;
    };
    // The fourth case lists two of five single frames; the last shows that the limit counts
    // ranges, not frames, as 1-3 alone uses up a limit of 1.
    const Case cases[] = {
        {{}, 12, "", 0},
        {{7}, 12, "7", 1},
        {{10, 11, 12, 15, 40, 41}, 12, "10-12, 15, 40-41", 3},
        {{0, 2, 4, 6, 8}, 2, "0, 2, and 3 more", 5},
        {{1, 2, 3, 5, 6}, 1, "1-3, and 1 more", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameRanges(c.frames, c.maxRanges), c.text);
        EXPECT_EQ(CountRanges(c.frames), c.ranges);
    }
}

TEST(FingerprintReport, SpreadKeepsTheFirstAndTheLast) {
    std::vector<int64_t> frames;
    for (int64_t f = 100; f < 1100; ++f) frames.push_back(f);
    const std::vector<int64_t> spread = SpreadOf(frames, 5);
    // Positions are 999 * k / 4 rounded down: 0, 249, 499, 749 and 999, each 100 below the frame
    // number there.
    EXPECT_EQ(spread, (std::vector<int64_t>{100, 349, 599, 849, 1099}));
    EXPECT_EQ(SpreadOf({3, 4}, 5), (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(SpreadOf({3, 4}, 1), (std::vector<int64_t>{3}));
}

TEST(FingerprintReport, PixelCountAndLargestDifference) {
    const std::vector<uint32_t> a = {0x00102030, 0x00FFFFFF, 0x00000000, 0xFF000000};
    EXPECT_EQ(ComparePictures(a, a).pixels, 0);
    // The top byte carries no colour: a change there alone is no change.
    const std::vector<uint32_t> b = {0x00102034, 0x00FFFFFF, 0x00FF0000, 0x00000000};
    // The first pixel differs by 4 in its lowest byte and the third by 255 in one channel; the
    // fourth differs in the top byte alone, so two pixels count.
    const PixelChange c = ComparePictures(a, b);
    EXPECT_EQ(c.pixels, 2);
    EXPECT_EQ(c.largest, 255);
    // 0x10 against 0x0C is a difference of 4, although three bits differ.
    const PixelChange d = ComparePictures({0x00102030}, {0x000C2030});
    EXPECT_EQ(d.pixels, 1);
    EXPECT_EQ(d.largest, 4);
}

}  // namespace
