#include <gtest/gtest.h>

#include "core/fixed.h"
#include "core/track.h"

namespace {

struct ValueCase {
    const char* what;
    Track track;
    int32_t t;
    double value;
    int32_t phase;
};

TEST(Track, ValuesAndPhasesAtBoundaries) {
    const ValueCase cases[] = {
        {"linear before start", Track(Linear, 0, 255, 0, 10000, 1, 0), -5, 0.0, -1},
        {"linear at start", Track(Linear, 0, 255, 0, 10000, 1, 0), 0, 0.0, -1},
        {"linear middle", Track(Linear, 0, 255, 0, 10000, 1, 0), 5000, 127.5, 0},
        {"linear at end", Track(Linear, 0, 255, 0, 10000, 1, 0), 10000, 255.0, 1},
        {"saw end of span 0", Track(Linear, 0, 255, 11800, 31, 96, 0), 11831, 255.0, 0},
        {"saw after touch", Track(Linear, 0, 255, 11800, 31, 96, 0), 11832, (1.0 / 31.0) * 255.0, 0},
        {"saw at end", Track(Linear, 0, 255, 11800, 31, 96, 0), 14776, 255.0, 1},
        {"gap holds to", Track(Linear, 10, 20, 0, 1000, 2, 500), 1200, 20.0, 0},
        {"restart after gap", Track(Linear, 10, 20, 0, 1000, 2, 500), 2000, 15.0, 0},
        {"no spans before", Track(Linear, 3, 7, 100, 50, 0, 0), 100, 3.0, -1},
        {"no spans after", Track(Linear, 3, 7, 100, 50, 0, 0), 101, 7.0, 1},
        {"ease in", Track(EaseIn, 0, 100, 0, 100, 1, 0), 50, 25.0, 0},
        {"ease out", Track(EaseOut, 0, 100, 0, 100, 1, 0), 50, 75.0, 0},
        {"bezier control order", Track(Bezier, 0, 0, 0, 8, 0, 100, 1, 0), 50, 3.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.track.TrackValue(c.t), c.value) << c.what;
        EXPECT_EQ(c.track.TrackPhase(c.t), c.phase) << c.what;
    }
}

TEST(Track, SineFlashTruncatesShortOfItsPeak) {
    const Track flash(Sine, 1, 255, 0, 100, 1, 0);
    EXPECT_EQ(flash.TrackValue(0), 0.0);
    EXPECT_EQ(flash.TrackValue(50), 254.99999999999991);
    EXPECT_EQ(TruncToInt32(flash.TrackValue(50)), 254);
    EXPECT_EQ(TruncToInt32(flash.TrackValue(100)), 0);
    EXPECT_GT(flash.TrackValue(100000), 0.0);
    EXPECT_LT(flash.TrackValue(100000), 1e-4);

    const Track quarter(Sine, 2, 255, 0, 100, 1, 0);
    EXPECT_EQ(TruncToInt32(quarter.TrackValue(100)), 254);

    const Track phased(Sine, 1.5, 255, 0.5, 0, 0, 100, 1, 0);
    EXPECT_NEAR(phased.TrackValue(0), 220.84, 0.01);
    EXPECT_NEAR(phased.TrackValue(25), 255.0, 1e-9);
    EXPECT_NEAR(phased.TrackValue(100), 1.37e-5, 1e-6);
}

TEST(TrackList, FirstIdAnswersMissingGivesZeroFullRefuses) {
    TrackList list;
    list.AddTrack(7, new Track(Linear, 1, 1, 0, 10, 1, 0));
    list.AddTrack(7, new Track(Linear, 2, 2, 0, 10, 1, 0));
    EXPECT_EQ(list.TrackValue(7, 5), 1.0);
    EXPECT_EQ(list.TrackValue(8, 5), 0.0);
    EXPECT_EQ(list.TrackPhase(8, -100), 0);
    while (list.count < TrackList::kCapacity) list.AddTrack(9, new Track(Linear, 0, 0, 0, 1, 1, 0));
    Track extra(Linear, 5, 5, 0, 1, 1, 0);
    list.AddTrack(10, &extra);  // refused: the list must not take it over
    EXPECT_EQ(list.count, TrackList::kCapacity);
    EXPECT_EQ(list.TrackValue(10, 0), 0.0);
}

TEST(Fixed, TruncToInt32KeepsLowBitsAndZeroesTheUnrepresentable) {
    struct { double v; int32_t want; } cases[] = {
        {2.9, 2}, {-2.9, -2}, {254.99999999999991, 254}, {4294967296.0 + 5.0, 5},
        {2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MAX}, {1e300, 0}, {-1e300, 0},
        {__builtin_nan(""), 0}, {__builtin_inf(), 0}, {-__builtin_inf(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt32(c.v), c.want) << c.v;
}

}  // namespace
