// The 2D operations on the drawing target: byte results, clipping and stepping, and
// agreement with a per-pixel reference on random blits that hang off every edge.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "pixel_test_util.h"

namespace {
using pixtest::PixelSource;
using pixtest::RefAdd;
using pixtest::RefScale;

// The pixel block with a pattern in all three frames, so any stray write shows.
class PixelsTest : public ::testing::Test {
protected:
    // Runs before each test with the same seed, so each one starts from the same random block. The
    // spare frames are filled too: a stray write changes a known pattern.
    void SetUp() override {
        PixelSource(99).Fill(Block(), 3 * kScreenPixels);
    }
    // The three frames lie one after another, spare, drawn, spare, so one frame back from Frame()
    // is the start of the whole block.
    uint32_t* Block() { return block_.Frame() - kScreenPixels; }
    // A copy of all three frames. The drawn frame starts at index kScreenPixels in it, which is
    // where the tests below apply their reference operations.
    std::vector<uint32_t> Snapshot() { return {Block(), Block() + 3 * kScreenPixels}; }
    // Reads the current target and its width at each call and checks no bounds, so x and y must
    // lie inside the target.
    uint32_t& Px(int x, int y) { return Framebuffer[y * FramebufferWidth + x]; }
    void Clear() { std::fill(Block(), Block() + 3 * kScreenPixels, 0u); }

    PixelBlock block_;
};

Image OnePixel(uint32_t p) {
    Image img;
    img.width = img.height = 1;
    img.pixels = {p};
    return img;
}

// The per-pixel stretched blit, written out as the operation is defined: every destination
// pixel is visited, unsigned comparisons against the current target size decide.
void RefStretch(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& img, int level) {
    // Source pixels per destination pixel in 16.16, rounded down: 30 columns over 60 give 32768,
    // half a pixel. Rounding down keeps the last sample, (w - 1) * stepX, below the image's width.
    // w and h must not be zero.
    const uint32_t stepX = (static_cast<uint32_t>(img.width) * 65536u) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(img.height) * 65536u) / static_cast<uint32_t>(h);
    uint32_t accY = 0;
    for (int32_t i = 0; i < h; ++i, accY += stepY) {
        // One unsigned comparison rejects both sides. With y = -16, row 0 becomes 4294967280 and
        // is skipped, while row 16 wraps to 0 and is drawn. The continue still runs accY += stepY,
        // so skipped rows use up their share of the source.
        if (static_cast<uint32_t>(y) + static_cast<uint32_t>(i) >= static_cast<uint32_t>(FramebufferHeight)) continue;
        uint32_t accX = 0;
        for (int32_t j = 0; j < w; ++j, accX += stepX) {
            if (static_cast<uint32_t>(x) + static_cast<uint32_t>(j) >= static_cast<uint32_t>(FramebufferWidth)) continue;
            uint32_t s = img.pixels[(accY >> 16) * img.width + (accX >> 16)];
            // A negative level means add unscaled. Otherwise only the low byte counts, so 384
            // scales as 128 and 256 as 0.
            if (level >= 0) s = RefScale(s, static_cast<uint32_t>(level) & 0xFF);
            uint32_t& d = dst[static_cast<int64_t>(y + i) * FramebufferWidth + (x + j)];
            d = RefAdd(d, s);
        }
    }
}

// AddImage, with the pixels that miss the target skipped.
void RefAddImage(uint32_t* dst, int32_t x, int32_t y, const Image& img, int32_t level) {
    for (int32_t r = 0; r < img.height; ++r)
        for (int32_t c = 0; c < img.width; ++c) {
            // Widened before the addition, so a position near the top of int32_t cannot overflow.
            const int64_t tx = int64_t{x} + c, ty = int64_t{y} + r;
            if (tx < 0 || ty < 0 || tx >= FramebufferWidth || ty >= FramebufferHeight) continue;
            uint32_t& d = dst[ty * FramebufferWidth + tx];
            d = RefAdd(d, RefScale(img.pixels[r * img.width + c], static_cast<uint32_t>(level) & 0xFF));
        }
}

TEST_F(PixelsTest, ByteArithmeticOfEachOperation) {
    struct Case {
        const char* what;
        uint32_t before;
        std::function<void()> op;
        uint32_t after;
    };
    const int x = 5, y = 50;
    uint32_t* fb = Framebuffer;
    // The lambdas run only in the loop below, once the pixel holds its before value. At level 128
    // the bytes 255, 128 and 1 become 127, 64 and 0, since (c * 128) >> 8 rounds down. Image and
    // brighten levels keep their low byte, so 256 acts as 0 and 300 as 44 (0x2C), but a fade takes
    // 256 as full strength.
    const Case cases[] = {
        {"saturating add 240 + 32", 0x00202020, [&] { AddPixel(fb, x, y, 0x00F0F0F0); }, 0x00FFFFFF},
        {"add keeps the top byte apart", 0x7F0000FF, [&] { AddPixel(fb, x, y, 0x81000001); }, 0xFF0000FF},
        {"put stores the word", 0x12345678, [&] { PutPixel(fb, x, y, 0xCAFEF00D); }, 0xCAFEF00D},
        {"image at 128 of 255,128,1", 0, [&] { AddImage(fb, x, y, OnePixel(0x00FF8001), 128); }, 0x007F4000},
        {"image at 256 adds nothing", 0x00010203, [&] { AddImage(fb, x, y, OnePixel(0x00FFFFFF), 256); }, 0x00010203},
        {"image level uses the low byte", 0, [&] { AddImage(fb, x, y, OnePixel(0x00FF8001), 384); }, 0x007F4000},
        {"image at 255 darkens 255 to 254", 0, [&] { AddImage(fb, x, y, OnePixel(0xFFFFFFFF), 255); }, 0xFEFEFEFE},
        {"fade at 255", 0x01FF01FF, [&] { FadeFramebuffer(fb, 255); }, 0x00FE00FE},
        {"fade at 256 keeps", 0x89ABCDEF, [&] { FadeFramebuffer(fb, 256); }, 0x89ABCDEF},
        {"fade at 0 blacks", 0x89ABCDEF, [&] { FadeFramebuffer(fb, 0); }, 0},
        {"fade at 128 halves", 0x80FF0302, [&] { FadeFramebuffer(fb, 128); }, 0x407F0101},
        {"brighten at 300 adds 44", 0x00102030, [&] { BrightenPixels(fb + y * 512 + x, 300, 1); }, 0x2C3C4C5C},
        {"brighten saturates", 0x00F0D4FF, [&] { BrightenPixels(fb + y * 512 + x, 44, 1); }, 0x2CFFFFFF},
        {"brighten at 256 adds nothing", 0x00102030, [&] { BrightenPixels(fb + y * 512 + x, 256, 1); }, 0x00102030},
        {"stretched adds unscaled", 0x00101010, [&] { AddImageStretched(fb, x, y, 1, 1, OnePixel(0x00F00102)); }, 0x00FF1112},
        {"stretched level low byte", 0, [&] { AddImageStretchedLevel(fb, x, y, 1, 1, OnePixel(0x00FF8001), 0x180); }, 0x007F4000},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, because the fades change the whole frame and the other
        // operations add to what is there.
        Px(x, y) = c.before;
        c.op();
        EXPECT_EQ(Px(x, y), c.after) << c.what;
    }
}

TEST_F(PixelsTest, StretchDoublesAndSkipsRowsBelowTheTarget) {
    Clear();
    PixelSource rnd(1);
    const Image img = rnd.MakeImage(256, 256);
    // The step is 256 * 65536 / 512 = 32768 both ways, so destination column x reads source column
    // x / 2. The cleared target makes each sum equal to its source pixel.
    AddImageStretched(Framebuffer, 0, 0, 512, 512, img);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(Px(x, y), img.pixels[(y / 2) * 256 + x / 2]) << x << "," << y;
    // Rows 384 ... 511 of the rectangle lie in the spare frame after the target: skipped.
    const uint32_t* after = Framebuffer + kScreenPixels;
    for (int i = 0; i < kScreenPixels; ++i) ASSERT_EQ(after[i], 0u) << i;
}

TEST_F(PixelsTest, StretchHangingOffTheLeftSamplesAsIfWhole) {
    Clear();
    PixelSource rnd(2);
    const Image img = rnd.MakeImage(30, 7);
    AddImageStretched(Framebuffer, -10, 3, 60, 7, img);  // stepX = 0.5 pixel
    // Column 0 of the target is column 10 of the rectangle, which reads source column 10 / 2 = 5.
    // A blit that restarted its sampling at the clipped edge would read column 0 there.
    for (int c = 0; c < 50; ++c) EXPECT_EQ(Px(c, 3), img.pixels[(c + 10) / 2]) << c;
    // The rectangle ends at -10 + 60 = 50, so column 50 is the first one past it.
    EXPECT_EQ(Px(50, 3), 0u);
    EXPECT_EQ(Framebuffer[-1 + 3 * 512], 0u);  // nothing wraps onto the row before
}

TEST_F(PixelsTest, RectanglesWhollyOffTheTargetDrawNothing) {
    PixelSource rnd(3);
    const Image img = rnd.MakeImage(16, 16);
    const auto before = Snapshot();
    // The first four just touch an edge from outside: a 16-pixel image at -16 ends at column -1.
    // The INT_MAX - 4 places make position plus size pass the int32_t limit, where a wrapped sum
    // could look like a place on the target.
    const int32_t places[][2] = {{0, 384}, {0, -16}, {512, 0}, {-16, 0}, {INT_MIN, 0}, {0, INT_MAX - 4}, {INT_MAX - 4, INT_MAX - 4}};
    for (const auto& p : places) {
        AddImageStretched(Framebuffer, p[0], p[1], 16, 16, img);
        AddImageStretchedLevel(Framebuffer, p[0], p[1], 16, 16, img, 200);
        AddImage(Framebuffer, p[0], p[1], img, 200);
        PutPixel(Framebuffer, p[0], p[1], 0xFFFFFFFF);
        AddPixel(Framebuffer, p[0], p[1], 0xFFFFFFFF);
    }
    for (int32_t v : {-1, 512, INT_MIN, INT_MAX}) {
        PutPixel(Framebuffer, v, 10, 0xFFFFFFFF);
        // 384 is the first row below the target, as 512 is the first column to its right.
        PutPixel(Framebuffer, 10, v == 512 ? 384 : v, 0xFFFFFFFF);
        AddPixel(Framebuffer, v, 10, 0xFFFFFFFF);
    }
    EXPECT_TRUE(Snapshot() == before);
}

// Sizes that magnify and shrink each way, from wholly inside the target to hanging off any of
// its edges or several at once.
TEST_F(PixelsTest, RandomBlitsMatchThePerPixelReference) {
    PixelSource rnd(4);
    for (int trial = 0; trial < 240; ++trial) {
        const Image img = rnd.MakeImage(rnd.Int(1, 90), rnd.Int(1, 90));
        // Odd trials draw small rectangles, even ones up to 640 x 480, larger than the target.
        // Since the operation goes by trial % 3, each of the three meets both size ranges, 40
        // trials apiece.
        const int32_t w = rnd.Int(1, trial % 2 ? 60 : 640), h = rnd.Int(1, trial % 2 ? 60 : 480);
        // The ranges run 4 pixels past touching on each side, so some rectangles miss the target
        // entirely.
        const int32_t x = rnd.Int(-w - 4, kScreenWidth + 4), y = rnd.Int(-h - 4, kScreenHeight + 4);
        const int32_t level = rnd.Int(0, 600);
        // Taken anew each trial, as the blits pile up on the results of earlier ones.
        std::vector<uint32_t> want = Snapshot();
        uint32_t* wantFb = want.data() + kScreenPixels;
        switch (trial % 3) {
            case 0:
                RefStretch(wantFb, x, y, w, h, img, -1);
                AddImageStretched(Framebuffer, x, y, w, h, img);
                break;
            case 1:
                RefStretch(wantFb, x, y, w, h, img, level);
                AddImageStretchedLevel(Framebuffer, x, y, w, h, img, level);
                break;
            default:
                RefAddImage(wantFb, x, y, img, level);
                AddImage(Framebuffer, x, y, img, level);
                break;
        }
        ASSERT_TRUE(Snapshot() == want) << "trial " << trial << " at " << x << "," << y << " " << w << "x" << h;
    }
}

TEST_F(PixelsTest, FadeAndBrightenCoverExactlyTheirPixels) {
    PixelSource rnd(5);
    std::vector<uint32_t> want = Snapshot();
    for (int i = kScreenPixels; i < 2 * kScreenPixels; ++i) want[i] = RefScale(want[i], 200);
    FadeFramebuffer(Framebuffer, 200);
    EXPECT_TRUE(Snapshot() == want);
    // The run of 1001 starts at column 7 and crosses into the next row, ending at column 495
    // there. Its length is 4 * 250 + 1, so a loop over blocks of four has one pixel left over.
    // want still carries the fade from above.
    for (int i = kScreenPixels + 7; i < kScreenPixels + 7 + 1001; ++i) want[i] = RefAdd(want[i], 0x09090909);
    BrightenPixels(Framebuffer + 7, 9, 1001);
    EXPECT_TRUE(Snapshot() == want);
}

TEST_F(PixelsTest, ARetargetedPictureIsClippedAndSteppedByItsOwnSize) {
    PixelSource rnd(6);
    // 32 spare pixels on either side of the 256 x 256 picture, compared with the rest at the end
    // to show writes just outside it.
    std::vector<uint32_t> screen(256 * 256 + 64, 0);
    uint32_t* const saved = Framebuffer;
    const auto blockBefore = Snapshot();
    SetDrawingTarget(screen.data() + 32, 256, 256);
    const Image img = rnd.MakeImage(20, 20);
    std::vector<uint32_t> want = screen;
    // Must follow SetDrawingTarget, since the reference clips by the current target size. The
    // rectangle spans columns 200 to 299 and rows -30 to 269, so it is cut at the top, right and
    // bottom.
    RefStretch(want.data() + 32, 200, -30, 100, 300, img, -1);
    AddImageStretched(Framebuffer, 200, -30, 100, 300, img);
    // Only the first 6 x 6 pixels of the 20 x 20 image fall inside the picture.
    RefAddImage(want.data() + 32, 250, 250, img, 77);
    AddImage(Framebuffer, 250, 250, img, 77);
    FadeFramebuffer(Framebuffer, 128);
    for (int i = 32; i < 32 + 256 * 256; ++i) want[i] = RefScale(want[i], 128);
    EXPECT_TRUE(screen == want);
    // Framebuffer must not be left pointing into screen, which is freed when the test ends.
    SetDrawingTarget(saved, kScreenWidth, kScreenHeight);
    EXPECT_TRUE(Snapshot() == blockBefore);
}

}  // namespace
