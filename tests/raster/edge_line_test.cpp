// Antialiased edge lines: coverage split, stepping direction, and clipping to the target.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/raster/edge_line.h"
#include "tests/raster/canvas.h"

namespace {

// Copies one grey into the three low bytes and leaves the top byte 0, so g must not exceed 255:
// 0x7F gives 0x7F7F7F, while 256 would carry into the next channel.
uint32_t Grey(uint32_t g) { return g * 0x10101u; }

struct LineCase {
    const char* name;
    double px, py, qx, qy;
    std::map<std::pair<int, int>, uint32_t> greys;  // (x, y) -> grey added; every other pixel stays 0
};

class EdgeLines : public testing::TestWithParam<LineCase> {};

TEST_P(EdgeLines, AddsTheExpectedGreys) {
    const LineCase& k = GetParam();
    // Both directions must light the same pixels with the same greys, so swapping the ends may not
    // change which end row or column is left out.
    for (bool reversed : {false, true}) {
        Canvas c(32, 16);
        if (reversed)
            DrawEdgeLine(Corner(k.qx, k.qy), Corner(k.px, k.py));
        else
            DrawEdgeLine(Corner(k.px, k.py), Corner(k.qx, k.qy));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                auto it = k.greys.find({x, y});
                EXPECT_EQ(c.At(x, y), it == k.greys.end() ? 0u : Grey(it->second))
                    << x << "," << y << (reversed ? " reversed" : "");
            }
    }
}

// The fraction of the crossing goes to the pixel on the right or below, and 255 minus it to the
// first one: x = 10.5 is 2688 in 24.8, fraction 128, so column 11 gets 128 and column 10 gets 127.
// Steep lines go by rows with x taken at y = r + 1, which is why Diagonal lights (1, 0) and not
// (0, 0). The end is left out: y from 5 to 8 lights rows 5, 6 and 7, and a line inside one pixel
// lights nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeLines,
    testing::Values(
        LineCase{"VerticalOnPixelEdge", 10, 5, 10, 8, {{{10, 5}, 255}, {{10, 6}, 255}, {{10, 7}, 255}}},
        LineCase{"VerticalHalfway", 10.5, 5, 10.5, 8,
                 {{{10, 5}, 127}, {{11, 5}, 128}, {{10, 6}, 127}, {{11, 6}, 128}, {{10, 7}, 127}, {{11, 7}, 128}}},
        LineCase{"HorizontalQuarter", 2, 3.25, 6, 3.25,
                 {{{2, 3}, 191}, {{2, 4}, 64}, {{3, 3}, 191}, {{3, 4}, 64},
                  {{4, 3}, 191}, {{4, 4}, 64}, {{5, 3}, 191}, {{5, 4}, 64}}},
        LineCase{"Diagonal", 0, 0, 4, 4, {{{1, 0}, 255}, {{2, 1}, 255}, {{3, 2}, 255}, {{4, 3}, 255}}},
        LineCase{"DiagonalLeft", 8, 0, 4, 4, {{{7, 0}, 255}, {{6, 1}, 255}, {{5, 2}, 255}, {{4, 3}, 255}}},
        // Flatter than 45 degrees: by columns, y taken at x = c + 1 (24.8 values 192, 256, ...).
        LineCase{"Shallow", 0, 0.5, 8, 2.5,
                 {{{0, 0}, 63}, {{0, 1}, 192}, {{1, 1}, 255}, {{2, 1}, 191}, {{2, 2}, 64}, {{3, 1}, 127},
                  {{3, 2}, 128}, {{4, 1}, 63}, {{4, 2}, 192}, {{5, 2}, 255}, {{6, 2}, 191}, {{6, 3}, 64},
                  {{7, 2}, 127}, {{7, 3}, 128}}},
        LineCase{"WithinOnePixel", 3.1, 3.2, 3.9, 3.8, {}}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(EdgeLine, DrawingTwiceDoublesUpToSaturation) {
    Canvas c(32, 16);
    DrawEdgeLine(Corner(10.5, 5), Corner(10.5, 8));
    DrawEdgeLine(Corner(10.5, 5), Corner(10.5, 8));
    // The left column gets 127 + 127 = 254; the right one gets 128 + 128 = 256, which clamps to
    // 255.
    EXPECT_EQ(c.At(10, 6), Grey(254));
    EXPECT_EQ(c.At(11, 6), Grey(255));
}

TEST(EdgeLine, AddsToThePicture) {
    Canvas c(32, 16, 0x00302010);
    DrawEdgeLine(Corner(10.5, 5), Corner(10.5, 8));
    // Plain addition can state the expected value because no byte overflows: the largest is 0x30 +
    // 127 = 175.
    EXPECT_EQ(c.At(10, 5), 0x00302010u + Grey(127));
    EXPECT_EQ(c.At(11, 5), Rgb(0x30 + 128, 0x20 + 128, 0x10 + 128));
}

TEST(EdgeLine, NeighbourPastLastColumnOrRowIsNotWritten) {
    Canvas c(32, 16);
    DrawEdgeLine(Corner(31.5, 2), Corner(31.5, 9));  // neighbours in column 32
    DrawEdgeLine(Corner(3, 15.5), Corner(20, 15.5));  // neighbours in row 16
    EXPECT_EQ(c.At(31, 4), Grey(127));
    EXPECT_EQ(c.At(5, 15), Grey(127));
    for (int y = 0; y < 16; ++y) EXPECT_EQ(c.At(0, y), 0u) << "column 32 wrapped into the next row at " << y;
    EXPECT_TRUE(c.GuardsIntact());
}

TEST(EdgeLine, ClippedLinesKeepTheirInsidePixels) {
    // The target's size plays no part in a line's arithmetic: on a larger target the pixels the
    // small one shares come out the same, however far the line reaches outside.
    const double lines[][4] = {
        {-50.3, -20.7, 70.2, 40.9}, {-5.5, 3.2, 40.1, 12.7},  {28.3, -30.5, 35.7, 50.2},
        {-3.4, -60.1, 1.2, 70.4},   {100.5, 7.7, -90.2, 9.1}, {-1e6, 5.5, 1e6, 9.5},
        {7.5, -1e6, 8.5, 1e6},      {31.9, 14.9, 33.0, 16.5}, {-0.7, -0.2, 5.0, 30.0},
    };
    for (const auto& l : lines) {
        Canvas big(128, 64);
        DrawEdgeLine(Corner(l[0], l[1]), Corner(l[2], l[3]));
        // DrawEdgeLine takes no canvas and draws into the one made last, so this one must be made
        // after the line is drawn on the big one.
        Canvas small(32, 16);
        DrawEdgeLine(Corner(l[0], l[1]), Corner(l[2], l[3]));
        int lit = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(small.At(x, y), big.At(x, y)) << l[0] << " " << l[1] << " at " << x << "," << y;
                lit += small.At(x, y) != 0;
            }
        // Without this, clipping that dropped the line on both targets would pass the comparison.
        EXPECT_GT(lit, 0) << l[0] << " " << l[1];
        EXPECT_TRUE(small.GuardsIntact());
    }
}

// Where these lines land is left open; only a write outside the target fails. The last one starts
// at 2^32 + 3, which becomes 3 if cut to 32 bits.
TEST(EdgeLine, AbsurdEndPointsStayOnTarget) {
    const double nan = std::nan(""), inf = INFINITY;
    const double lines[][4] = {
        {-1e300, -1e300, 1e300, 1e300}, {5e9, 3, -5e9, 9},  {3, 5e9, 9, -5e9}, {nan, 3, 9, 9},
        {3, nan, 9, 9},                 {-inf, 2, inf, 2},  {2, -inf, 2, inf}, {4294967296.0 + 3, 2, 4294967296.0 + 9, 9},
    };
    Canvas c(32, 16);
    for (const auto& l : lines) DrawEdgeLine(Corner(l[0], l[1]), Corner(l[2], l[3]));
    EXPECT_TRUE(c.GuardsIntact());
}

}  // namespace
