// Every argument the whole show passes to Sin, Cos and Atan2 at 60 frames per second, from the
// run the fingerprint takes (show_at_60fps.h), correctly rounded.
#include <gtest/gtest.h>

#include "tests/core/trig_check.h"
#include "tests/show/show_at_60fps.h"

namespace {

TEST(TrigInTheShow, EveryArgumentOfTheWholeShowAt60FpsIsCorrectlyRounded) {
    const ShowRun& run = ShowAt60Fps();
    ASSERT_EQ(run.code, 0) << run.messages;
    ASSERT_EQ(run.hashes.size(), 15181u);  // every frame up to the one at 253000 ms
    ExpectShowArgumentsCorrectlyRounded(run.trig);
}

}  // namespace
