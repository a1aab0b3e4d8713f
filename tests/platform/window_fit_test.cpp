// The window sizes offered: those whose window, frame included, fits the usable area.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace {

TEST(WindowFit, SizesThatFitTheUsableArea) {
    struct Case {
        ScreenRoom room;
        bool fits[kLargestWindowScale + 1];  // x0 ... x4
        const char* what;
    };
    const Case cases[] = {
        // 1920 x 1080 less a 40-row panel, borders 2 + 2 and a 30-row title bar.
        {{1920, 1040, 4, 34}, {false, true, true, false, false}, "1080p: x3 is 1152 rows"},
        {{2560, 1400, 4, 34}, {false, true, true, true, false}, "1440p"},
        {{3840, 2120, 4, 34}, {false, true, true, true, true}, "2160p"},
        {{1024, 768, 0, 0}, {false, true, true, false, false}, "x2 exactly, no frame"},
        {{1024, 768, 0, 1}, {false, true, false, false, false}, "x2 one row too tall"},
        {{1023, 768, 0, 0}, {false, true, false, false, false}, "x2 one column too wide"},
        {{800, 600, 4, 34}, {false, true, false, false, false}, "x1 always, even on a small screen"},
        {{400, 300, 4, 34}, {false, true, false, false, false}, "x1 even where it does not fit"},
        {{0, 0, 4, 34}, {false, true, true, true, true}, "usable area unknown"},
    };
    for (const Case& c : cases)
        for (int k = 0; k <= kLargestWindowScale; ++k)
            EXPECT_EQ(WindowScaleFits(k, 512, 384, c.room), c.fits[k]) << c.what << ", x" << k;
    EXPECT_FALSE(WindowScaleFits(5, 512, 384, ScreenRoom{}));
}

}  // namespace
