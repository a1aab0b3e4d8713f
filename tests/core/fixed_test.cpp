#include <gtest/gtest.h>

#include <climits>

#include "core/fixed.h"

namespace {

// The per-byte colour arithmetic, byte by byte, against every pair of byte values placed in
// each byte of the word (the other bytes set so that a carry or borrow between bytes shows).
TEST(Fixed, AddSaturateEveryBytePair) {
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t want = a + b > 255 ? 255 : a + b;
            for (int s = 0; s < 32; s += 8) {
                const uint32_t others = 0xFFFFFFFFu & ~(0xFFu << s);  // 255 + 0 elsewhere stays 255
                ASSERT_EQ(AddSaturate((a << s) | others, b << s), (want << s) | others) << a << "+" << b << " byte " << s / 8;
                ASSERT_EQ(AddSaturate(a << s, b << s), want << s);
            }
        }
}

// The portable form, which constant evaluation takes even where the processor's add serves at
// run time, on the values either side of every carry in every byte.
constexpr bool PortableAddSaturateAgrees() {
    constexpr uint32_t kValues[] = {0, 1, 127, 128, 129, 254, 255};
    for (uint32_t a : kValues)
        for (uint32_t b : kValues)
            for (int s = 0; s < 32; s += 8) {
                const uint32_t want = a + b > 255 ? 255 : a + b;
                if (AddSaturate(a << s, b << s) != want << s) return false;
                const uint32_t others = 0xFFFFFFFFu & ~(0xFFu << s);
                if (AddSaturate((a << s) | others, b << s) != ((want << s) | others)) return false;
            }
    return true;
}
static_assert(PortableAddSaturateAgrees());

TEST(Fixed, ScaleLevelEveryByteAtEveryLevel) {
    for (uint32_t level = 0; level < 65536; level += level < 1024 ? 1 : 251)
        for (uint32_t c = 0; c < 256; ++c) {
            const uint32_t want = ((c * level) >> 8) & 0xFF;
            const uint32_t all = c * 0x01010101u;
            ASSERT_EQ(ScaleLevel(all, level), want * 0x01010101u) << c << " at " << level;
            ASSERT_EQ(ScaleLevel(c << 8 | 0xFF0000FFu, level),
                      (want << 8) | ((((255 * level) >> 8) & 0xFF) * 0x01000001u))
                << c << " at " << level;
        }
    EXPECT_EQ(ScaleLevel(0x00FF8001, 128), 0x007F4000u);
    EXPECT_EQ(ScaleLevel(0xFFFFFFFF, 255), 0xFEFEFEFEu);
    EXPECT_EQ(ScaleLevel(0x89ABCDEF, 256), 0x89ABCDEFu);
}

// The 16.16 conversion truncates toward zero and keeps the low 32 bits; the int32 helpers wrap
// where int32_t arithmetic would overflow.
TEST(Fixed, Fix16AndWrappingArithmetic) {
    EXPECT_EQ(ToFix16(1.5), 0x18000u);
    EXPECT_EQ(ToFix16(-1.5), 0xFFFE8000u);
    EXPECT_EQ(ToFix16(1.0 / 65536 * 0.999), 0u);
    EXPECT_EQ(ToFix16(65536.0 + 2.0), 0x20000u);  // the whole part wraps past 16 bits
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrapAdd(-5, 3), -2);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    EXPECT_EQ(WrapMul(INT32_MIN, -1), INT32_MIN);
}

}  // namespace
