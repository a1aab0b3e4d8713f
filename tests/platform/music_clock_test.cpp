#include <gtest/gtest.h>

#include "platform/music_clock.h"

namespace {

constexpr int64_t kFreq = 1000000;  // counter in microseconds

TEST(HeardClock, ZeroBeforeTheDeviceFirstAsks) {
    HeardClock clock(44100, 1024, kFreq);
    EXPECT_EQ(clock.Position({}, 5000000), 0);
}

TEST(HeardClock, PlayedFramesLessTheBufferPlusTimeSinceTheCall) {
    HeardClock clock(44100, 1024, kFreq);
    // 45124 frames handed, 1024 still in the buffer: 44100 heard = 1000 ms; 10 ms since the call.
    const CallbackRecord r{45124, 2000000, true};
    EXPECT_EQ(clock.Position(r, 2000000), 1000);
    EXPECT_EQ(clock.Position(r, 2010000), 1010);
    EXPECT_EQ(clock.Position(r, 2010999), 1010);  // rounded down to whole ms
}

TEST(HeardClock, ElapsedTimeIsCappedAtOneBuffer) {
    // A stalled device: the position stops one buffer (1024 / 44100 s = 23.2 ms) after its last call.
    HeardClock clock(44100, 1024, kFreq);
    const CallbackRecord r{45124, 2000000, true};
    EXPECT_EQ(clock.Position(r, 2000000 + 5000000), 1023);
}

TEST(HeardClock, NeverGoesBackwards) {
    HeardClock clock(48000, 1024, kFreq);
    const CallbackRecord early{49024, 1000000, true};  // 1000 ms heard
    EXPECT_EQ(clock.Position(early, 1020000), 1020);
    // The next call reports fewer frames than the interpolation assumed: the position holds.
    const CallbackRecord next{49024 + 480, 1021000, true};  // 1010 ms heard
    EXPECT_EQ(clock.Position(next, 1021000), 1020);
    EXPECT_EQ(clock.Position(next, 1031000), 1020);
    EXPECT_EQ(clock.Position(next, 1032000), 1021);
}

TEST(HeardClock, GrowsSmoothlyBetweenCalls) {
    HeardClock clock(44100, 1024, kFreq);
    CallbackRecord r{1024, 0, true};
    int32_t last = 0;
    // Calls every 1024 frames; readings every 1 ms in between never jump by more than 1 ms.
    for (int64_t us = 0; us < 2000000; us += 1000) {
        while (r.counter + 1024 * kFreq / 44100 <= us) {
            r.framesHanded += 1024;
            r.counter += 1024 * kFreq / 44100;
        }
        const int32_t p = clock.Position(r, us);
        EXPECT_GE(p, last);
        EXPECT_LE(p - last, 2) << us;
        last = p;
    }
    EXPECT_NEAR(last, 1999, 2);
}

TEST(FallbackClock, MillisecondsSinceStart) {
    FallbackClock clock;
    EXPECT_EQ(clock.Position(123), 0);  // not started
    clock.Start(7000, 1000);            // counter in ms
    EXPECT_EQ(clock.Position(7000), 0);
    EXPECT_EQ(clock.Position(7250), 250);
    EXPECT_EQ(clock.Position(7000 + 253000), 253000);
    EXPECT_EQ(clock.Position(7100), 253000);  // a counter going back does not move it back
}

TEST(FallbackClock, ContinuesFromWhereTheMusicStopped) {
    FallbackClock clock;
    clock.Start(0, 3, 5000);  // three ticks a second
    EXPECT_EQ(clock.Position(0), 5000);
    EXPECT_EQ(clock.Position(1), 5333);
    EXPECT_EQ(clock.Position(3), 6000);
}

}  // namespace
