// Every argument the whole show passes to Sin, Cos and Atan2 at 60 frames per second, correctly
// rounded. The cross builds run it here; the native build checks the same recording of the
// fingerprint's own run (tests/show/trig_show_test.cpp) rather than rendering the show again.
#include <gtest/gtest.h>

#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tests/core/trig_check.h"

namespace {

TEST(TrigInTheShow, EveryArgumentOfTheWholeShowAt60FpsIsCorrectlyRounded) {
    TrigArguments args;
    {
        PixelBlock block;
        HeadlessDriver driver(60);
        const TrigRecording recording;
        ShowLoop(driver, ShowParts()).Run();
        ASSERT_EQ(driver.Frame(), 15181);  // every frame up to the one at 253000 ms
        args = recording.Arguments();
    }
    ExpectShowArgumentsCorrectlyRounded(args);
}

}  // namespace
