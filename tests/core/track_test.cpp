/*
 * Checks the values and phases a track gives over time, the lookup of tracks by id in a list, and
 * the truncation of doubles to 32-bit integers. Tracks are written with designated initializers,
 * so a field left out takes its default. Many values are compared for exact equality, so a change
 * in the order of the arithmetic can fail a test even where the curve looks the same.
 */
#include <gtest/gtest.h>

#include "core/fixed.h"
#include "core/track.h"

namespace {

// One reading of a track at time t. In these cases phase is -1 up to and including the start, 0
// while the track runs and 1 from its end on.
struct ValueCase {
    const char* what;
    Track track;
    int32_t t;
    double value;
    int32_t phase;
};

TEST(Track, ValuesAndPhasesAtBoundaries) {
    const Track linear{.mode = Linear, .from = 0, .to = 255, .start = 0, .duration = 10000};
    const Track saw{.mode = Linear, .from = 0, .to = 255, .start = 11800, .duration = 31, .repeats = 96};
    const Track gapped{.mode = Linear, .from = 10, .to = 20, .start = 0, .duration = 1000, .repeats = 2, .gap = 500};
    const Track noSpans{.mode = Linear, .from = 3, .to = 7, .start = 100, .duration = 50, .repeats = 0};
    // Where two spans touch, the shared instant belongs to the earlier one: saw gives 255 at 11831
    // and 1/31 of the way at 11832. It ends at 11800 + 96 * 31 = 14776. The second span of gapped
    // starts at 1000 + 500, so 2000 is halfway through it and gives 15.
    const ValueCase cases[] = {
        {"linear before start", linear, -5, 0.0, -1},
        {"linear at start", linear, 0, 0.0, -1},
        {"linear middle", linear, 5000, 127.5, 0},
        {"linear at end", linear, 10000, 255.0, 1},
        {"saw end of span 0", saw, 11831, 255.0, 0},
        {"saw after touch", saw, 11832, (1.0 / 31.0) * 255.0, 0},
        {"saw at end", saw, 14776, 255.0, 1},
        {"gap holds to", gapped, 1200, 20.0, 0},
        {"restart after gap", gapped, 2000, 15.0, 0},
        {"no spans before", noSpans, 100, 3.0, -1},
        {"no spans after", noSpans, 101, 7.0, 1},
        {"ease in", {.mode = EaseIn, .from = 0, .to = 100, .start = 0, .duration = 100}, 50, 25.0, 0},
        {"ease out", {.mode = EaseOut, .from = 0, .to = 100, .start = 0, .duration = 100}, 50, 75.0, 0},
        {"bezier control order", {.mode = Bezier, .from = 0, .to = 0, .start = 0, .duration = 100, .control2 = 8}, 50,
         3.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.track.TrackValue(c.t), c.value) << c.what;
        EXPECT_EQ(c.track.TrackPhase(c.t), c.phase) << c.what;
    }
}

TEST(Track, SineFlashTruncatesShortOfItsPeak) {
    // The expected values fit an angle of about pi * (t / duration + control1) / from, with to as
    // the peak. A from of 1 rises and falls back, and a from of 2 ends at the peak.
    const Track flash{.mode = Sine, .from = 1, .to = 255, .start = 0, .duration = 100};
    EXPECT_EQ(flash.TrackValue(0), 0.0);
    EXPECT_EQ(flash.TrackValue(50), 254.99999999999991);
    EXPECT_EQ(TruncToInt32(flash.TrackValue(50)), 254);
    EXPECT_EQ(TruncToInt32(flash.TrackValue(100)), 0);
    // Long after the end the value is still slightly above zero, so a test for exactly 0.0 would
    // not find the flash finished.
    EXPECT_GT(flash.TrackValue(100000), 0.0);
    EXPECT_LT(flash.TrackValue(100000), 1e-4);

    const Track quarter{.mode = Sine, .from = 2, .to = 255, .start = 0, .duration = 100};
    EXPECT_EQ(TruncToInt32(quarter.TrackValue(100)), 254);

    const Track phased{.mode = Sine, .from = 1.5, .to = 255, .start = 0, .duration = 100, .control1 = 0.5};
    // With control1 at 0.5 and from at 1.5 the angle starts at pi / 3, and 255 * sin(pi / 3) is
    // 220.84. At 25 it reaches pi / 2, the peak.
    EXPECT_NEAR(phased.TrackValue(0), 220.84, 0.01);
    EXPECT_NEAR(phased.TrackValue(25), 255.0, 1e-9);
    EXPECT_NEAR(phased.TrackValue(100), 1.37e-5, 1e-6);
}

TEST(TrackList, FirstIdAnswersMissingGivesZeroFullRefuses) {
    TrackList list;
    list.AddTrack(7, {.mode = Linear, .from = 1, .to = 1, .start = 0, .duration = 10});
    list.AddTrack(7, {.mode = Linear, .from = 2, .to = 2, .start = 0, .duration = 10});
    EXPECT_EQ(list.TrackValue(7, 5), 1.0);
    EXPECT_EQ(list.TrackValue(8, 5), 0.0);
    // A missing id gives phase 0, the same as a running track, so the phase alone can't tell the
    // two apart.
    EXPECT_EQ(list.TrackPhase(8, -100), 0);
    while (list.Count() < TrackList::kCapacity) list.AddTrack(9, {.mode = Linear, .start = 0, .duration = 1});
    list.AddTrack(10, {.mode = Linear, .from = 5, .to = 5, .start = 0, .duration = 1});  // refused
    EXPECT_EQ(list.Count(), TrackList::kCapacity);
    EXPECT_EQ(list.TrackValue(10, 0), 0.0);
}

// A table loads row by row in order, so its first row for an id answers too.
TEST(TrackList, TableLoadsEveryRowInOrder) {
    constexpr TrackEntry kTable[] = {
        {1, {.mode = Linear, .from = 0, .to = 100, .start = 0, .duration = 100}},
        {2, {.mode = EaseIn, .from = 0, .to = 100, .start = 0, .duration = 100, .repeats = 2, .gap = 50}},
        {1, {.mode = Linear, .from = 9, .to = 9, .start = 0, .duration = 100}},
    };
    TrackList list;
    list.AddTracks(kTable);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.TrackValue(1, 50), 50.0);
    EXPECT_EQ(list.TrackValue(2, 200), 25.0);  // second span, halfway
    EXPECT_EQ(list.TrackPhase(2, 200), 0);
    // The gap lies only between spans: 100 + 50 + 100 = 250 is already the end.
    EXPECT_EQ(list.TrackPhase(2, 250), 1);
}

// A value beyond 32 bits keeps the low 32 bits of its truncated integer, so 4294967301 gives 5 and
// 2147483648 wraps to INT32_MIN. Huge values, infinities and NaN give 0.
TEST(Fixed, TruncToInt32KeepsLowBitsAndZeroesTheUnrepresentable) {
    struct { double v; int32_t want; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {254.99999999999991, 254}, {4294967296.0 + 5.0, 5},
        {2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MAX}, {1e300, 0}, {-1e300, 0},
        {__builtin_nan(""), 0}, {__builtin_inf(), 0}, {-__builtin_inf(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt32(c.v), c.want) << c.v;
}

}  // namespace
