/*
 * Checks the conversion of 32-bit pixels, red in bits 16 to 23 down to blue in the low byte, to
 * 16, 24 and 32 bit rows, and then the centred copy of a whole picture built on the same formats.
 * Destinations are mostly prefilled with a marker such as 0xEE, so a test sees both what was
 * written and what was left alone. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pixel_convert.h"

namespace {

TEST(PixelConvert, SixteenBitPrimaries) {
    struct Case {
        uint32_t pixel;
        uint16_t rgb555, rgb565;
    };
    // The last row worked through: red 0x08 and blue 0x08 each keep 1 after losing three bits, and
    // green 0x04 gives 0 in five bits but 1 in six. That makes 1 << 10 | 1 = 0x0401 and 1 << 11 |
    // 1 << 5 | 1 = 0x0821.
    const Case cases[] = {
        {0x00FF0000, 0x7C00, 0xF800},
        {0x0000FF00, 0x03E0, 0x07E0},
        {0x000000FF, 0x001F, 0x001F},
        {0xFFFFFFFF, 0x7FFF, 0xFFFF},  // the top byte carries nothing; bit 15 stays 0 at 5-5-5
        {0x00070307, 0x0000, 0x0000},  // below the kept bits
        {0x00080408, 0x0401, 0x0821},  // the lowest kept bits; green 0x04 is kept at 5-6-5 only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToRgb555(c.pixel), c.rgb555) << std::hex << c.pixel;
        EXPECT_EQ(ToRgb565(c.pixel), c.rgb565) << std::hex << c.pixel;
        uint8_t row[2];
        ConvertRow555(&c.pixel, row, 1);
        // Rows are stored low byte first whatever the host, so the value is put together by hand.
        EXPECT_EQ(row[0] | row[1] << 8, c.rgb555);
        ConvertRow565(&c.pixel, row, 1);
        EXPECT_EQ(row[0] | row[1] << 8, c.rgb565);
    }
}

TEST(PixelConvert, TwentyFourBitRowWritesThreeBytesPerPixelAndNothingMore) {
    const uint32_t src[3] = {0xAA112233, 0x00445566, 0xFF778899};
    // Three pixels need 9 bytes; the other 3 keep the marker unless the row overruns.
    std::vector<uint8_t> dst(12, 0xEE);
    ConvertRow24(src, dst.data(), 3);
    const std::vector<uint8_t> want = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(dst, want);
}

TEST(PixelConvert, ThirtyTwoBitKeepsTheWholeWord) {
    const uint32_t src[2] = {0xAA112233, 0x01020304};
    // The third word is a guard behind the two pixels converted.
    uint32_t dst[3] = {0, 0, 0xDEADBEEF};
    ConvertRow32(src, reinterpret_cast<uint8_t*>(dst), 2);
    EXPECT_EQ(dst[0], 0xAA112233u);
    EXPECT_EQ(dst[1], 0x01020304u);
    EXPECT_EQ(dst[2], 0xDEADBEEFu);
}

// A surface with a pitch wider than its rows, filled with a marker to see what is written.
struct TestSurface {
    std::vector<uint8_t> bytes;
    // Points into bytes, so whatever reallocates that vector, or copies this struct, has to set
    // view.pixels again.
    SurfaceView view;
    TestSurface(int32_t w, int32_t h, int32_t bits, int32_t padding, uint32_t greenMask = 0x7E0) {
        // The pitch is in bytes: 6 pixels at 24 bits with 5 bytes of padding give 23.
        const int32_t pitch = w * (bits / 8) + padding;
        bytes.assign(static_cast<size_t>(pitch) * h, 0xEE);
        view = {bytes.data(), w, h, pitch, bits, greenMask};
    }
};

TEST(PixelConvert, PictureIsCentredIn640x480) {
    TestSurface s(640, 480, 32, 0);
    // Half of what is left over on each axis: (640 - 512) / 2 = 64 and (480 - 384) / 2 = 48.
    const CentredOrigin o = CentreIn(s.view, 512, 384);
    EXPECT_EQ(o.x, 64);
    EXPECT_EQ(o.y, 48);

    std::vector<uint32_t> picture(512 * 384, 0x00123456);
    // The first and last pixels differ from the rest, so a shifted or flipped copy cannot pass.
    picture[0] = 0x00ABCDEF;
    picture[512 * 384 - 1] = 0x00FEDCBA;
    CopyCentred(s.view, picture.data(), 512, 384);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, s.bytes.data() + static_cast<size_t>(y) * s.view.pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(at(64, 48), 0x00ABCDEFu);
    EXPECT_EQ(at(64 + 511, 48 + 383), 0x00FEDCBAu);
    EXPECT_EQ(at(63, 48), 0xEEEEEEEEu);   // left of the picture: untouched
    EXPECT_EQ(at(64, 47), 0xEEEEEEEEu);   // above
    EXPECT_EQ(at(576, 431), 0xEEEEEEEEu); // right of the last pixel
    EXPECT_EQ(at(64, 432), 0xEEEEEEEEu);  // below
}

TEST(PixelConvert, TwentyFourBitSurfaceRowsStopAtTheirLastPixel) {
    // 4 x 2 picture centred in 6 x 4 at 24 bits with 5 padding bytes per row.
    TestSurface s(6, 4, 24, 5);
    std::vector<uint32_t> picture(8, 0x00010203);
    CopyCentred(s.view, picture.data(), 4, 2);
    int written = 0;
    for (int y = 0; y < 4; ++y)
        for (int b = 0; b < s.view.pitch; ++b) {
            const uint8_t v = s.bytes[static_cast<size_t>(y) * s.view.pitch + b];
            // The origin is (1, 1), so the picture covers rows 1 and 2 and, at three bytes a
            // pixel, bytes 3 to 14 of each.
            const bool inside = y >= 1 && y <= 2 && b >= 3 && b < 15;
            if (inside) {
                EXPECT_EQ(v, 3 - (b - 3) % 3) << y << "," << b;  // blue, green, red
                ++written;
            } else {
                EXPECT_EQ(v, 0xEE) << y << "," << b;
            }
        }
    // Shows that the loop really visited the 24 picture bytes.
    EXPECT_EQ(written, 2 * 4 * 3);
}

TEST(PixelConvert, SixteenBitSurfaceUsesItsGreenMask) {
    const uint32_t red = 0x00FF0000;
    for (const uint32_t mask : {0x3E0u, 0x7E0u}) {
        TestSurface s(2, 1, 16, 0, mask);
        CopyCentred(s.view, &red, 1, 1);
        // Full red is 0x1F, moved up 10 bits with a five-bit green and 11 bits with a six-bit one.
        EXPECT_EQ(s.bytes[0] | s.bytes[1] << 8, mask == 0x3E0 ? 0x7C00 : 0xF800);
        EXPECT_EQ(s.bytes[2], 0xEE);
    }
}

TEST(PixelConvert, OtherDepthsAreNotWritten) {
    TestSurface s(4, 4, 8, 0);
    const uint32_t p = 0x00FFFFFF;
    CopyCentred(s.view, &p, 1, 1);
    for (uint8_t b : s.bytes) EXPECT_EQ(b, 0xEE);
}

TEST(PixelConvert, PictureLargerThanTheSurfaceIsCut) {
    // 6 x 6 picture into 4 x 4: the middle 4 x 4 of the picture, nothing outside the surface.
    TestSurface s(4, 4, 32, 0);
    std::vector<uint32_t> picture(36);
    for (int i = 0; i < 36; ++i) picture[i] = static_cast<uint32_t>(i);
    std::vector<uint8_t> guard(64, 0xEE);
    // The surface takes 64 bytes and the guard follows it directly. Inserting may move the
    // storage, hence the new pixels pointer below.
    s.bytes.insert(s.bytes.end(), guard.begin(), guard.end());
    s.view.pixels = s.bytes.data();
    CopyCentred(s.view, picture.data(), 6, 6);
    uint32_t first, last;
    std::memcpy(&first, s.bytes.data(), 4);
    std::memcpy(&last, s.bytes.data() + 60, 4);
    // The origin is (4 - 6) / 2 = -1, so one row and one column are skipped: 1 * 6 + 1 = 7. The
    // last pixel is 4 * 6 + 4 = 28.
    EXPECT_EQ(first, 7u);   // picture (1, 1)
    EXPECT_EQ(last, 28u);   // picture (4, 4)
    for (size_t i = 64; i < s.bytes.size(); ++i) EXPECT_EQ(s.bytes[i], 0xEE);
}

}  // namespace
