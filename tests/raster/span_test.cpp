// Row fill routines: clipping, sampling, blending, texel addressing and the depth test.
#include <gtest/gtest.h>

#include "core/fixed.h"
#include "engine/raster/span_run.h"
#include "engine/raster/spans.h"
#include "tests/raster/canvas.h"

namespace {

// Calls each row fill routine on its own, with hand-picked ends and slopes, and reads the pixels
// back from a canvas. The span calls name no target, so a Canvas has to be constructed before the
// span that draws on it. Textures and ramps mostly hold their own index, so a pixel's colour tells
// which entry was read and from that where the routine sampled. Parameterised cases cover clipping
// and addressing, while plain tests cover blending. The depth tests at the end draw several times
// on one canvas and depth buffer, so the order of their calls matters.
constexpr uint32_t kPaint = 0x00123456;
// 0x10203 is 66051, above any index in a 65536-entry index texture and any entry of IndexRamp, so
// an untouched pixel cannot be mistaken for a drawn one.
constexpr uint32_t kOld = 0x00010203;

// Columns of row `row` that differ from `background`, as [first, last] or {-1, -1}.
std::pair<int, int> ChangedColumns(const Canvas& c, int row, uint32_t background) {
    // A row without a change returns the -1 pair. Gaps between the two ends go unnoticed here, so
    // a caller that needs a solid run must also count pixels.
    int first = -1, last = -1;
    for (int x = 0; x < c.Width(); ++x)
        if (c.At(x, row) != background) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

struct FlatCase {
    // The run covers trunc(x1) up to but not including trunc(x2): 3.7 to 4.2 gives column 3 alone,
    // and 3.7 to 3.9 gives nothing.
    double x1, x2, row;
    int first, last;  // written columns of the row, -1 for none
};

class FlatSpanClip : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatSpanClip, WritesExactlyTheClippedRun) {
    const FlatCase& k = GetParam();
    Canvas c(512, 384);
    FlatSpan(k.x1, k.x2, k.row, kPaint, Replace);
    // A row outside the canvas cannot be read back, so row 0 is examined instead and must be
    // unchanged. The range is tested before truncating because -0.5 would otherwise become row 0.
    int row = (k.row >= 0 && k.row < 384) ? TruncToInt32(k.row) : 0;
    EXPECT_EQ(ChangedColumns(c, row, 0), std::make_pair(k.first, k.last));
    // Both ends are inclusive, so 500 to 510 is 11 pixels. Counting over the whole canvas catches
    // holes in the run and pixels that landed on another row.
    const int drawn = k.first < 0 ? 0 : k.last - k.first + 1;
    EXPECT_EQ(c.CountDifferent(0), drawn);
    EXPECT_TRUE(c.GuardsIntact());
}

// In the wrapping cases, 2^32 + 100 truncates to 100 and draws from there. 2^32 - 5 becomes -5,
// and -2^32 + 10000 becomes 10000, far past the 512 columns, so both runs are dropped.
INSTANTIATE_TEST_SUITE_P(Cases, FlatSpanClip,
                         testing::Values(FlatCase{-5.0, 3.0, 10.0, 0, 2},        // left clip
                                         FlatCase{500.2, 600.0, 10.0, 500, 510}, // right clip at W - 1
                                         FlatCase{500.2, 511.9, 10.0, 500, 510}, // column 511 never
                                         FlatCase{500.2, 512.0, 10.0, 500, 510}, // not even from x2 = W
                                         FlatCase{3.7, 4.2, 0.0, 3, 3},          // one pixel
                                         FlatCase{3.7, 3.9, 5.0, -1, -1},        // empty
                                         FlatCase{9.0, 2.0, 5.0, -1, -1},        // reversed
                                         FlatCase{0.0, 50.0, -0.5, -1, -1},      // row above
                                         FlatCase{0.0, 50.0, 384.0, -1, -1},     // row H
                                         FlatCase{0.0, 50.0, 383.0, 0, 49},      // last row itself
                                         // Ends beyond the 32-bit range wrap in truncation; a
                                         // run that would then leave the row is dropped.
                                         FlatCase{4294967296.0 - 5.0, 600.0, 5.0, -1, -1},
                                         FlatCase{0.0, -4294967296.0 + 10000.0, 5.0, -1, -1},
                                         FlatCase{4294967296.0 + 100.0, 600.0, 5.0, 100, 510}));

// Each byte clamps by itself with no carry into its neighbour: 160 + 128 = 288 becomes 255, while
// 1 + 16 = 17 stays as it is. In the last case 0xF0 + 0x20 = 0x110 becomes 0xFF.
TEST(FlatSpan, AddSaturatesPerByte) {
    struct {
        uint32_t pixel, colour, want;
    } cases[] = {
        {Rgb(160, 160, 160), Rgb(128, 128, 128), Rgb(255, 255, 255)},
        {Rgb(1, 2, 3), Rgb(16, 32, 48), Rgb(17, 34, 51)},
        {0xF0000000u, 0x20000000u, 0xFF000000u},  // the top byte takes part too
    };
    for (auto& k : cases) {
        // Eleven pixels: whole groups of four and a tail.
        Canvas c(16, 4, k.pixel);
        FlatSpan(0.0, 11.0, 1.0, k.colour, Add);
        for (int x = 0; x < 11; ++x) EXPECT_EQ(c.At(x, 1), k.want) << x;
        // Column 11 is the exclusive end, so a tail loop that ran one pixel too far would show
        // here.
        EXPECT_EQ(c.At(11, 1), k.pixel);
        // Every level other than Replace adds, ReplaceWide included.
        FlatSpan(0.0, 3.0, 2.0, k.colour, ReplaceWide);
        EXPECT_EQ(c.At(1, 2), k.want);
        // Seven pixels make one group of four and a tail of three, which covers the replacing path
        // in the same way.
        FlatSpan(0.0, 7.0, 3.0, k.colour, Replace);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(c.At(x, 3), k.colour) << x;
        EXPECT_EQ(c.At(7, 3), k.pixel);
    }
}

// A ramp whose entry k is k in blue and 0x100 - k in green, so an index is easy to read back.
std::vector<uint32_t> IndexRamp() {
    std::vector<uint32_t> r(256);
    // The mask matters for entry 0, where 256 - 0 would otherwise spill into the red byte. Entry 1
    // is blue 1 and green 255.
    for (uint32_t k = 0; k < 256; ++k) r[k] = k | (((256 - k) & 0xFF) << 8);
    return r;
}

struct GouraudCase {
    // i is the shade at x1 and di its change per column. The right end and the row are fixed by
    // the test at 20 and 3.
    double x1, i, di;
    int firstColumn;
    std::vector<int> entries;  // ramp entries read by the first pixels
};

class GouraudSpanCases : public testing::TestWithParam<GouraudCase> {};

TEST_P(GouraudSpanCases, ClipAndRampIndex) {
    const GouraudCase& k = GetParam();
    const auto ramp = IndexRamp();
    Canvas c(64, 8, kOld);
    GouraudSpan(k.x1, 20.0, 3.0, k.i, k.di, ramp.data(), Replace);
    // Columns left of the first expected one must keep the old colour. This matters for x1 = -2.0,
    // where column 0 stays unpainted although the run crosses it.
    for (int x = 0; x < k.firstColumn; ++x) EXPECT_EQ(c.At(x, 3), kOld) << x;
    for (size_t j = 0; j < k.entries.size(); ++j)
        EXPECT_EQ(c.At(k.firstColumn + int(j), 3), ramp[size_t(k.entries[j])]) << j;
    EXPECT_TRUE(c.GuardsIntact());
}

// The start is first moved to a whole column, then stepped. From -2.5 with di = 10, 1.5 columns
// give 15 and 3 more give 45. From 5.25 with di = -0.5, the 0.75 column up to x = 6 gives 100 -
// 0.375 = 99.625, which reads entry 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, GouraudSpanCases,
    testing::Values(
        // Sampled at x = c + 1: from x1 = 0 the first pixel reads i + di.
        GouraudCase{0.0, 254.5, 1.0, 0, {255, 0, 1, 2}},  // the index wraps
        GouraudCase{0.0, -2.5, 1.0, 0, {255, 0, 0, 1}},   // -1.5 reads 255; -0.5 and 0.5 truncate to 0
        GouraudCase{-2.5, 0.0, 10.0, 0, {45, 55}},        // presample 1.5, then 3 whole pixels
        GouraudCase{-0.5, 0.0, 10.0, 0, {15, 25}},        // presample 0.5, then 1 pixel
        GouraudCase{-2.0, 0.0, 10.0, 1, {40, 50}},        // presample 1, then 3 pixels: x1 = 1
        GouraudCase{5.25, 100.0, -0.5, 5, {99, 99, 98}}));  // shades 99.625, 99.125, 98.625

TEST(GouraudSpan, AddsUnlessReplace) {
    const auto ramp = IndexRamp();
    Canvas c(16, 4, Rgb(0, 0, 250));
    GouraudSpan(0.0, 2.0, 0.0, 9.0, 0.0, ramp.data(), Add);
    // Blue 250 + 9 passes 255 and clamps, while green rises from 0 to the 247 held by entry 9.
    EXPECT_EQ(c.At(0, 0), AddSaturate(Rgb(0, 0, 250), ramp[9]));
    EXPECT_EQ(c.At(2, 0), Rgb(0, 0, 250));
}

TEST(TexturedSpan, EachColumnShowsItsRightNeighboursTexel) {
    const auto tex = IndexTexture(65536);
    Canvas c(16, 4, kOld);
    TexturedSpan(0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 0.0, tex.data(), Replace);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, 0), uint32_t(x + 1));
    EXPECT_EQ(c.At(5, 0), kOld);
}

struct TexelCase {
    const char* name;
    int32_t level;
    double u, v, du, dv;  // at the first pixel's sampling point x = 1
    std::vector<uint32_t> indices;
};

class AffineTexels : public testing::TestWithParam<TexelCase> {};

// The same texel rules hold in every affine routine.
TEST_P(AffineTexels, Index) {
    const TexelCase& k = GetParam();
    const auto tex = IndexTexture(k.level == ReplaceWide ? 262144 : 65536);
    const int n = int(k.indices.size());
    {
        Canvas c(16, 2);
        // Column 0 is sampled at x = 1, so the start is set back by one step to make the first
        // pixel read exactly u and v. For u = 254.5 and du = 1 the span starts at 253.5.
        TexturedSpan(0.0, n, 0.0, k.u - k.du, k.v - k.dv, k.du, k.dv, tex.data(), k.level);
        for (int x = 0; x < n; ++x) EXPECT_EQ(c.At(x, 0), k.indices[size_t(x)]) << "textured " << x;
    }
    if (k.level == ReplaceWide) return;
    {
        // With colour 0 the texel comes through unaltered. The white background would show if the
        // old pixel were added in.
        Canvas c(16, 2, 0xFFFFFF);
        LitTexturedSpan(0.0, n, 0.0, k.u - k.du, k.v - k.dv, k.du, k.dv, tex.data(), 0, Add);
        for (int x = 0; x < n; ++x) EXPECT_EQ(c.At(x, 0), k.indices[size_t(x)]) << "lit " << x;
    }
    {
        Canvas c(16, 2);
        // A cleared buffer lets the constant depth 5 pass at every pixel, so only the addressing
        // is under test.
        std::vector<uint32_t> depth(32, 0xFFFFFFFFu);
        DepthTexturedSpan(0.0, n, 0.0, k.u - k.du, k.v - k.dv, 5.0, k.du, k.dv, 0.0, tex.data(), depth.data(), Add);
        for (int x = 0; x < n; ++x) EXPECT_EQ(c.At(x, 0), k.indices[size_t(x)]) << "depth " << x;
    }
}

// Coordinates round down here, not toward zero, and the index is row * width + column, wrapped to
// the texture's size. So u = 256.5 on row 3 runs on to 4 * 256, u = -0.5 on row 4 falls back to 4
// * 256 - 1, and the wide case gives 10 * 1024 + 1000 = 11240.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffineTexels,
    testing::Values(TexelCase{"UPastRightEdgeGoesToNextRow", Replace, 254.5, 3.0, 1.0, 0.0, {3 * 256 + 254, 3 * 256 + 255, 4 * 256}},
                    TexelCase{"VWrapsEvery256Rows", Replace, 7.0, 255.5, 0.0, 1.0, {255 * 256 + 7, 7, 256 + 7}},
                    TexelCase{"NegativeHalfVIsRow255", Replace, 2.0, -0.5, 0.0, 0.0, {255 * 256 + 2}},
                    TexelCase{"NegativeUBorrowsFromRow", Replace, -0.5, 4.0, 0.0, 0.0, {4 * 256 - 1}},
                    TexelCase{"WideRows1024", ReplaceWide, 1000.0, 10.0, 0.0, 0.0, {11240}},
                    TexelCase{"WideWrapsEvery256Rows", ReplaceWide, 1023.5, 255.0, 1.0, 0.0, {262143, 0}}),
    [](const testing::TestParamInfo<TexelCase>& i) { return std::string(i.param.name); });

TEST(AffineTexels, AbsurdCoordinatesReadInsideTheTexture) {
    // Only AddressSanitizer can tell; the indices are masked into the array.
    const auto tex = IndexTexture(65536);
    const auto wide = IndexTexture(262144);
    Canvas c(64, 2);
    // The values lie beyond the signed 32-bit range, and 1e300 beyond 64-bit integers too. Each
    // pair also serves as the slopes, so the coordinates are extreme along the whole run.
    const double values[] = {1e300, -1e300, 1e18, -7e9, 3.3e9};
    for (double a : values)
        for (double b : values) {
            TexturedSpan(0.0, 60.0, 0.0, a, b, b, a, tex.data(), Add);
            TexturedSpan(0.0, 60.0, 1.0, a, b, b, a, wide.data(), ReplaceWide);
            LitTexturedSpan(0.0, 60.0, 0.0, a, b, b, a, tex.data(), 0, Add);
            PerspectiveSpan(0.0, 60.0, 0.0, a, b, a, b, a, b, tex.data(), Add);
            // Only row 1 can be bounded, since it is overwritten with texels that equal their
            // index. Row 0 is drawn with Add, so its values pile up from one pass to the next.
            for (int x = 0; x < 60; ++x) ASSERT_LT(c.At(x, 1), 262144u);
        }
    EXPECT_TRUE(c.GuardsIntact());
}

TEST(TexturedSpan, ReplaceOverwritesOtherLevelsAdd) {
    std::vector<uint32_t> tex(65536, Rgb(200, 10, 0));
    Canvas c(16, 3, Rgb(100, 1, 7));
    TexturedSpan(0.0, 2.0, 0.0, 0, 0, 1, 0, tex.data(), Replace);
    TexturedSpan(0.0, 2.0, 1.0, 0, 0, 1, 0, tex.data(), Add);
    // A level given as a bare 300 must blend just as Add does: 200 + 100 clamps to 255, 10 + 1 =
    // 11 and 0 + 7 = 7.
    TexturedSpan(0.0, 2.0, 2.0, 0, 0, 1, 0, tex.data(), 300);
    EXPECT_EQ(c.At(0, 0), Rgb(200, 10, 0));
    EXPECT_EQ(c.At(1, 1), Rgb(255, 11, 7));
    EXPECT_EQ(c.At(1, 2), Rgb(255, 11, 7));
}

TEST(LitTexturedSpan, TexelPlusColourIgnoresOldPixel) {
    std::vector<uint32_t> tex(65536, Rgb(100, 200, 250));
    // The result must be the same over black, white and grey: 100 + 50 = 150, 200 + 50 = 250, and
    // 250 + 50 clamps to 255.
    for (uint32_t old : {0u, 0xFFFFFFFFu, Rgb(9, 9, 9)}) {
        Canvas c(8, 2, old);
        LitTexturedSpan(0.0, 3.0, 1.0, 0, 0, 1, 0, tex.data(), Rgb(50, 50, 50), Add);
        EXPECT_EQ(c.At(0, 1), Rgb(150, 250, 255));
        EXPECT_EQ(c.At(2, 1), Rgb(150, 250, 255));
    }
}

// Texture coordinate u = x + 0.5 along the row, so column c reads texel trunc(c + 1.5) when
// sampled at x = c + 1 and trunc(c + 0.5) when sampled at x = c.
TEST(LeftClip, TexturedStartsAtColumnOneLitAtColumnZero) {
    const auto tex = IndexTexture(65536);
    // Starting u at x1 + 0.5 with slope 1 keeps u = x + 0.5 after any clipping, so the texel read
    // reveals the x that was sampled.
    const double x1 = -3.2, u = x1 + 0.5;
    {
        Canvas c(32, 2, kOld);
        TexturedSpan(x1, 10.0, 0.0, u, 0.0, 1.0, 0.0, tex.data(), Replace);
        EXPECT_EQ(c.At(0, 0), kOld);
        EXPECT_EQ(c.At(1, 0), 2u);  // coordinates at x = 2
        EXPECT_EQ(c.At(9, 0), 10u);
        EXPECT_EQ(c.At(10, 0), kOld);
    }
    {
        Canvas c(32, 2, kOld);
        LitTexturedSpan(x1, 10.0, 0.0, u, 0.0, 1.0, 0.0, tex.data(), 0, Replace);
        EXPECT_EQ(c.At(0, 0), 1u);  // coordinates at x = 1
        EXPECT_EQ(c.At(9, 0), 10u);
        EXPECT_EQ(c.At(10, 0), kOld);
    }
    {
        Canvas c(32, 2, kOld);
        // A constant q of 1 makes the quotient equal to uq, so the same expected texels apply as
        // in the affine case.
        PerspectiveSpan(x1, 10.0, 0.0, u, 0.0, 1.0, 1.0, 0.0, 0.0, tex.data(), Replace);
        EXPECT_EQ(c.At(0, 0), kOld);
        EXPECT_EQ(c.At(1, 0), 2u);
    }
    {
        Canvas c(32, 2, kOld);
        std::vector<uint32_t> depth(64, 0xFFFFFFFFu);
        DepthTexturedSpan(x1, 10.0, 0.0, u, 0.0, 4.0, 1.0, 0.0, 0.0, tex.data(), depth.data(), Replace);
        EXPECT_EQ(c.At(0, 0), kOld);
        // The skipped column must keep its depth as well; a depth stored without a pixel would
        // hide faces drawn there later.
        EXPECT_EQ(depth[0], 0xFFFFFFFFu);
        EXPECT_EQ(c.At(1, 0), 2u);
        EXPECT_EQ(depth[1], 4u * 65536u);
    }
}

TEST(RightClip, AffineAndPerspectiveStopBeforeLastColumn) {
    const auto tex = IndexTexture(65536);
    Canvas c(512, 4, kOld);
    TexturedSpan(500.2, 900.0, 0.0, 0, 0, 1, 0, tex.data(), Replace);
    LitTexturedSpan(500.2, 511.9, 1.0, 0, 0, 1, 0, tex.data(), 0, Replace);
    PerspectiveSpan(500.2, 700.0, 2.0, 0, 0, 1, 1, 0, 0, tex.data(), Replace);
    // Each row was drawn by a different routine. The ends 900, 511.9 and 700 must all stop at
    // column 510, leaving column 511 alone.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(ChangedColumns(c, row, kOld), std::make_pair(500, 510)) << row;
    }
    EXPECT_TRUE(c.GuardsIntact());
}

TEST(Spans, RowsOutsideTheTargetDrawNothing) {
    const auto tex = IndexTexture(65536);
    const auto ramp = IndexRamp();
    std::vector<uint32_t> depth(64 * 8, 0xFFFFFFFFu);
    Canvas c(64, 8, kOld);
    // -0.5 truncates to row 0, so it must be rejected before truncation. 8.0 is the first row
    // below the canvas, and 1e10 does not fit in 32 bits.
    for (double row : {-1.0, -0.5, 8.0, 1e10}) {
        FlatSpan(0, 20, row, 1, Replace);
        GouraudSpan(0, 20, row, 0, 1, ramp.data(), Replace);
        TexturedSpan(0, 20, row, 0, 0, 1, 0, tex.data(), Replace);
        LitTexturedSpan(0, 20, row, 0, 0, 1, 0, tex.data(), 0, Replace);
        PerspectiveSpan(0, 20, row, 0, 0, 1, 0, 0, 0, tex.data(), Replace);
        DepthTexturedSpan(0, 20, row, 0, 0, 1, 1, 0, 0, tex.data(), depth.data(), Replace);
    }
    EXPECT_EQ(c.CountDifferent(kOld), 0);
    EXPECT_TRUE(c.GuardsIntact());
}

struct PerspectiveCase {
    double uq, vq, q;  // at the first pixel (slopes 0)
    uint32_t index;
};

class PerspectiveTexels : public testing::TestWithParam<PerspectiveCase> {};

TEST_P(PerspectiveTexels, Index) {
    const PerspectiveCase& k = GetParam();
    const auto tex = IndexTexture(65536);
    Canvas c(8, 2);
    PerspectiveSpan(0.0, 4.0, 1.0, k.uq, k.vq, k.q, 0.0, 0.0, 0.0, tex.data(), Replace);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x, 1), k.index) << x;
}

// The quotients are truncated toward zero and wrapped separately: 10 / 0.5 = 20 and 20 / 0.5 = 40
// give 40 * 256 + 20 = 10260, and column 300 wraps to 44 without moving to the next row. The
// affine routines differ in both respects, so the two sets of expected values are not
// interchangeable.
INSTANTIATE_TEST_SUITE_P(Cases, PerspectiveTexels,
                         testing::Values(PerspectiveCase{10.0, 20.0, 0.5, 10260},   // column 20, row 40
                                         PerspectiveCase{300.7, 0.0, 1.0, 44},      // column wraps alone
                                         PerspectiveCase{-0.5, 3.0, 1.0, 3 * 256},  // truncates to 0
                                         PerspectiveCase{-1.5, 3.0, 1.0, 3 * 256 + 255},
                                         PerspectiveCase{2.0, -0.5, 1.0, 2},        // row 0, not 255
                                         PerspectiveCase{2.0, 3.0, 0.0, 0}));       // q = 0 reads texel 0

TEST(PerspectiveSpan, DividesPerPixel) {
    // uq = 2x, vq = 0.75x and q = x / 128 along the row: one quotient per pixel gives u = 256
    // and v = 96 up to the rounding of 1 / q, which the expected values repeat.
    const auto tex = IndexTexture(65536);
    Canvas c(64, 2);
    // q is 0 at x1 itself, but the first sample is taken at x = 1, so no pixel divides by zero.
    PerspectiveSpan(0.0, 40.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.75, 1.0 / 128.0, tex.data(), Replace);
    for (int x = 0; x < 40; ++x) {
        const double X = x + 1;
        // The reciprocal is taken first and then multiplied, because a product just below 256
        // truncates to column 255 while exactly 256 wraps to column 0. Dividing directly could
        // round to the other side.
        const uint32_t column = uint32_t(TruncToInt32(2.0 * X * (1.0 / (X / 128.0)))) & 255u;
        const uint32_t row = uint32_t(TruncToInt32(0.75 * X * (1.0 / (X / 128.0)))) & 255u;
        EXPECT_EQ(c.At(x, 0), row * 256 + column) << x;
    }
}

TEST(PerspectiveSpan, AddsUnlessReplace) {
    std::vector<uint32_t> tex(65536, Rgb(0, 100, 0));
    Canvas c(8, 2, Rgb(0, 200, 5));
    PerspectiveSpan(0.0, 2.0, 0.0, 1, 1, 1, 0, 0, 0, tex.data(), Add);
    PerspectiveSpan(0.0, 2.0, 1.0, 1, 1, 1, 0, 0, 0, tex.data(), Replace);
    EXPECT_EQ(c.At(0, 0), Rgb(0, 255, 5));
    EXPECT_EQ(c.At(0, 1), Rgb(0, 100, 0));
}

// ---- depth test ----

class DepthSpan : public testing::Test {
protected:
    // Fills columns 0 to 5 of row 1 with one colour, at depth q at x = 0 changing by dq per
    // column. Canvas and depth buffer keep their contents between calls within a test, so a later
    // call is tested against the earlier ones.
    void Draw(const std::vector<uint32_t>& tex, double q, double dq = 0.0, int32_t level = Replace) {
        DepthTexturedSpan(0.0, 6.0, 1.0, 0.0, 0.0, q, 0.0, 0.0, dq, tex.data(), depth.data(), level);
    }
    Canvas canvas{8, 3, kOld};
    // One entry per pixel, row by row, so row 1 starts at index 8. All ones is the largest
    // unsigned value and therefore the farthest depth.
    std::vector<uint32_t> depth = std::vector<uint32_t>(8 * 3, 0xFFFFFFFFu);
    std::vector<uint32_t> red = std::vector<uint32_t>(65536, Rgb(255, 0, 0));
    std::vector<uint32_t> green = std::vector<uint32_t>(65536, Rgb(0, 255, 0));
};

TEST_F(DepthSpan, ClearedBufferPassesAndStoresFixedDepth) {
    Draw(red, 40.0);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(canvas.At(x, 1), Rgb(255, 0, 0));
        EXPECT_EQ(depth[size_t(8 + x)], 40u * 65536u);
    }
    EXPECT_EQ(canvas.At(6, 1), kOld);
    EXPECT_EQ(depth[8 + 6], 0xFFFFFFFFu);
}

TEST_F(DepthSpan, TiesKeepTheFirstFaceNearerWinsFartherLoses) {
    Draw(red, 40.0);
    // The comparison is strictly less than, so of two faces at the same depth the one drawn first
    // stays visible.
    Draw(green, 40.0);  // equal: unchanged
    EXPECT_EQ(canvas.At(2, 1), Rgb(255, 0, 0));
    Draw(green, 40.5);  // farther: unchanged
    EXPECT_EQ(canvas.At(2, 1), Rgb(255, 0, 0));
    EXPECT_EQ(depth[8 + 2], 40u * 65536u);
    Draw(green, 39.75);  // nearer: both change
    EXPECT_EQ(canvas.At(2, 1), Rgb(0, 255, 0));
    // 39.75 * 65536 = 2605056, below the stored 2621440 of depth 40.
    EXPECT_EQ(depth[8 + 2], static_cast<uint32_t>(TruncToInt32(39.75 * 65536)));
}

TEST_F(DepthSpan, PerPixelDepthSteps) {
    // Depths 10 + x: pixel x sampled at x + 1. A second face at 13.5 wins only where it is nearer.
    Draw(red, 10.0, 1.0);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(depth[size_t(8 + x)], uint32_t(11 + x) * 65536u) << x;
    Draw(green, 13.5);
    // The red depths are 11, 12, 13, 14 and so on. Green at 13.5 therefore loses in columns 0 to 2
    // and wins from column 3 onward.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, 1), x + 11 < 13.5 ? Rgb(255, 0, 0) : Rgb(0, 255, 0)) << x;
}

TEST_F(DepthSpan, AllOnesDepthNeverPasses) {
    // Read as unsigned, -1 equals the cleared value, and an equal depth fails the strict test even
    // on an empty buffer.
    Draw(red, -1.0 / 65536.0);  // 16.16 value -1, that is 0xFFFFFFFF
    EXPECT_EQ(canvas.CountDifferent(kOld), 0);
    EXPECT_EQ(depth[8], 0xFFFFFFFFu);
}

TEST_F(DepthSpan, AddLevelStillOverwrites) {
    Draw(red, 3.0, 0.0, Add);
    // Adding to the old pixel would leave its green 2 and blue 3 in place; pure red shows that it
    // was overwritten.
    EXPECT_EQ(canvas.At(0, 1), Rgb(255, 0, 0));
}

}  // namespace
