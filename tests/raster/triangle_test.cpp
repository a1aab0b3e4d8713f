// Triangle scan conversion: coverage, sampling, edge choice, clipping against the target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/raster/triangles.h"
#include "tests/raster/canvas.h"

namespace {

constexpr uint32_t kOld = 0x00010203;  // above every texel index, so any write shows

// The six fill routines, fed corners whose attributes follow from their position:
// shade and u = x + 0.5, v = y + 0.5, q = 0.5 (perspective) or 7 (depth).
enum class Fill { Flat, Gouraud, Textured, Perspective, Lit, Depth };
const Fill kAllFills[] = {Fill::Flat, Fill::Gouraud, Fill::Textured, Fill::Perspective, Fill::Lit, Fill::Depth};

const char* Name(Fill f) {
    static const char* names[] = {"flat", "gouraud", "textured", "perspective", "lit", "depth"};
    return names[int(f)];
}

struct Resources {
    std::vector<uint32_t> texture = IndexTexture(65536);
    std::vector<uint32_t> ramp = IndexTexture(256);
    std::vector<uint32_t> depth;
    explicit Resources(size_t cells) : depth(cells, 0xFFFFFFFFu) {}
};

ScreenVertex At(double x, double y, Fill f) {
    ScreenVertex p = Corner(x, y);
    p.shade = p.u = x + 0.5;
    p.v = y + 0.5;
    p.q = f == Fill::Depth ? 7.0 : 0.5;
    p.uq = p.u * p.q;
    p.vq = p.v * p.q;
    return p;
}

void Draw(Fill f, double ax, double ay, double bx, double by, double cx, double cy, Resources& r) {
    const ScreenVertex a = At(ax, ay, f), b = At(bx, by, f), c = At(cx, cy, f);
    switch (f) {
    case Fill::Flat: FillFlatTriangle(a, b, c, 0x00FF00FF, Replace); break;
    case Fill::Gouraud: FillGouraudTriangle(a, b, c, r.ramp.data(), Replace); break;
    case Fill::Textured: FillTexturedTriangle(a, b, c, r.texture.data(), Replace); break;
    case Fill::Perspective: FillPerspectiveTriangle(a, b, c, r.texture.data(), Replace); break;
    case Fill::Lit: FillLitTexturedTriangle(a, b, c, r.texture.data(), 0, Add); break;
    case Fill::Depth: FillDepthTexturedTriangle(a, b, c, r.texture.data(), r.depth.data(), Add); break;
    }
}

TEST(FillTriangle, FiftyFivePixelTriangle) {
    Canvas c(64, 48, kOld);
    FillFlatTriangle(Corner(10.5, 10.5), Corner(20.5, 10.5), Corner(10.5, 20.5), 0xFFFFFF, Replace);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = y >= 10 && y <= 19 && x >= 10 && x <= 29 - y;
            EXPECT_EQ(c.At(x, y), inside ? 0xFFFFFFu : kOld) << x << "," << y;
        }
    EXPECT_EQ(c.CountDifferent(kOld), 55);
}

// ---- coverage against the sampling rule ----

struct Tri {
    double ax, ay, bx, by, cx, cy;
};

// Drawn when (c + 1, r + 1) is inside, or on a right or bottom boundary (not on a left or top one).
bool Covered(const Tri& t, double px, double py) {
    double x[3] = {t.ax, t.bx, t.cx}, y[3] = {t.ay, t.by, t.cy};
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double e = (x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i]);
        if (e > 0) continue;
        if (e < 0) return false;
        const bool rightOrBottom = y[j] > y[i] || (y[j] == y[i] && x[j] < x[i]);
        if (!rightOrBottom) return false;
    }
    return true;
}

class Coverage : public testing::TestWithParam<Tri> {};

// Heights differ by powers of two so that every slope and edge position is exact.
TEST_P(Coverage, EveryFillCoversExactlyTheSampledPixels) {
    const Tri& t = GetParam();
    for (Fill f : kAllFills) {
        Canvas c(48, 24, kOld);
        Resources r(48 * 24);
        Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, r);
        int covered = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool want = Covered(t, x + 1, y + 1);
                covered += want;
                ASSERT_EQ(c.At(x, y) != kOld, want) << Name(f) << " at " << x << "," << y;
            }
        EXPECT_GT(covered, 0);
        // The corners in any order draw the same pixels.
        Canvas c2(48, 24, kOld);
        Resources r2(48 * 24);
        Draw(f, t.cx, t.cy, t.ax, t.ay, t.bx, t.by, r2);
        EXPECT_EQ(c2.Hash(), c.Hash()) << Name(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Coverage,
                         testing::Values(Tri{4, 2, 30, 6, 12, 10},          // middle corner right
                                         Tri{20, 2, 3, 6, 25, 10},          // middle corner left
                                         Tri{5.5, 3, 25.25, 3, 15, 11},     // flat top
                                         Tri{15, 3, 5.5, 11, 25.25, 11},    // flat bottom
                                         Tri{2, 1, 40, 5, 2, 9},            // vertical left edge on a sample column
                                         Tri{40, 1, 3, 17, 40, 9},          // vertical right edge on a sample column
                                         Tri{10.5, 10.5, 20.5, 10.5, 10.5, 20.5}));

TEST(FillTriangle, AttributesAreSampledAtTheLowerRightCorner) {
    // shade and u are x + 0.5 and v is y + 0.5, so pixel (c, r) reads ramp entry c + 1 and
    // texel (c + 1, r + 1); the depth is the constant 7.
    const Tri t{4, 2, 30, 6, 12, 10};
    for (Fill f : {Fill::Gouraud, Fill::Textured, Fill::Perspective, Fill::Lit, Fill::Depth}) {
        Canvas c(48, 24, kOld);
        Resources r(48 * 24);
        Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, r);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x) {
                if (c.At(x, y) == kOld) continue;
                const uint32_t want = f == Fill::Gouraud ? uint32_t(x + 1) : uint32_t((y + 1) * 256 + x + 1);
                ASSERT_EQ(c.At(x, y), want) << Name(f) << " at " << x << "," << y;
                if (f == Fill::Depth) {
                    ASSERT_EQ(r.depth[size_t(y * 48 + x)], 7u * 65536u);
                }
            }
    }
}

TEST(FillTriangle, CornersAtOneHeightDrawNothing) {
    for (Fill f : kAllFills) {
        Canvas c(48, 24, kOld);
        Resources r(48 * 24);
        Draw(f, 10.2, 5.1, 30.7, 5.9, 20.0, 5.5, r);
        EXPECT_EQ(c.CountDifferent(kOld), 0) << Name(f);
    }
}

TEST(FillTriangle, LastRowAndColumnAreNeverDrawn) {
    // Covers the whole target and more. The corners lie half a pixel off whole numbers, so
    // the top clip starts at row 0 and whole-pixel left clips at column 0.
    for (Fill f : kAllFills) {
        Canvas c(64, 48, kOld);
        Resources r(64 * 48);
        Draw(f, -100.5, -100.5, 500, -100.5, -100.5, 500, r);
        for (int x = 0; x < 64; ++x) EXPECT_EQ(c.At(x, 47), kOld) << Name(f) << " " << x;
        for (int y = 0; y < 48; ++y) EXPECT_EQ(c.At(63, y), kOld) << Name(f) << " " << y;
        // Spans that clip by whole pixels start at column 0; the others at x = 1, column 1.
        const bool fromZero = f == Fill::Flat || f == Fill::Gouraud || f == Fill::Lit;
        EXPECT_EQ(c.CountDifferent(kOld), (fromZero ? 63 : 62) * 47) << Name(f);
        EXPECT_TRUE(c.GuardsIntact());
    }
}

struct TopCase {
    bool middleCorner;  // the clipped corner starts the lower half rather than the upper
    double y;
    int firstRow;
};

class TopClip : public testing::TestWithParam<TopCase> {};

TEST_P(TopClip, FirstDrawnRow) {
    const TopCase& k = GetParam();
    for (Fill f : kAllFills) {
        Canvas c(64, 48, kOld);
        Resources r(64 * 48);
        if (k.middleCorner)
            Draw(f, 32, -20, 2, k.y, 40, 30, r);
        else
            Draw(f, 32, k.y, 60, 20, 4, 30, r);
        int first = -1;
        for (int y = 0; y < 48 && first < 0; ++y)
            for (int x = 0; x < 64; ++x)
                if (c.At(x, y) != kOld) {
                    first = y;
                    break;
                }
        EXPECT_EQ(first, k.firstRow) << Name(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TopClip,
                         testing::Values(TopCase{false, -3.5, 0}, TopCase{false, -3.0, 1}, TopCase{true, -3.5, 0},
                                         TopCase{true, -3.0, 1}));

TEST(FillTriangle, ClippingAtRightAndBottomKeepsTheInsidePixels) {
    // The same triangle on a target twice as large gives the same pixels wherever both
    // targets draw, that is everywhere but the small target's last column and row.
    const Tri shapes[] = {{20.3, 5.7, 90.1, 30.2, 40.6, 80.9}, {70.2, 10.1, 10.4, 60.6, 100.3, 100.8}};
    for (const Tri& t : shapes)
        for (Fill f : kAllFills) {
            Canvas big(128, 96, kOld);
            Resources rb(128 * 96);
            Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, rb);
            Canvas small(64, 48, kOld);
            Resources rs(64 * 48);
            Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, rs);
            int drawn = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const uint32_t want = (x < 63 && y < 47) ? big.At(x, y) : kOld;
                    ASSERT_EQ(small.At(x, y), want) << Name(f) << " at " << x << "," << y;
                    drawn += want != kOld;
                }
            EXPECT_GT(drawn, 100);
            EXPECT_TRUE(small.GuardsIntact());
        }
}

TEST(FillTriangle, OffTargetTrianglesDrawNothing) {
    const Tri shapes[] = {
        {5, -40, 60, -20, 20, -1.5},   // wholly above
        {5, 47, 60, 60, 20, 90},       // from the last row down
        {-90, 5, -10, 20, -40, 40},    // wholly left
        {64.5, 5, 90, 20, 70, 40},     // wholly right
    };
    for (const Tri& t : shapes)
        for (Fill f : kAllFills) {
            Canvas c(64, 48, kOld);
            Resources r(64 * 48);
            Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, r);
            EXPECT_EQ(c.CountDifferent(kOld), 0) << Name(f);
            EXPECT_TRUE(c.GuardsIntact()) << Name(f);
        }
}

TEST(FillTriangle, DegenerateAndAbsurdCornersStayOnTarget) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const Tri shapes[] = {
        {1, 1, 20, 20, 40, 40},                   // collinear
        {10, 10, 10, 30, 10, 20},                 // collinear, vertical
        {-1e300, -1e300, 1e300, 5, 3, 1e300},     // beyond every integer range
        {-5e9, -7e9, 6e9, 20, 30, 8e9},           // beyond the 32-bit range: truncation wraps
        {4294967296.0 + 10, 3, -4294967296.0 + 20, 30, 10, 4294967296.0 + 40},
        {nan, 3, 40, nan, 10, 30},
        {-inf, -inf, inf, 10, 20, inf},
        {3, -2147483648.0 - 0.5, 60, 10, 20, 30},
    };
    for (const Tri& t : shapes)
        for (Fill f : kAllFills) {
            Canvas c(64, 48, kOld);
            Resources r(64 * 48);
            Draw(f, t.ax, t.ay, t.bx, t.by, t.cx, t.cy, r);
            EXPECT_TRUE(c.GuardsIntact()) << Name(f);
            EXPECT_EQ(c.At(63, 10), kOld);
        }
}

}  // namespace
