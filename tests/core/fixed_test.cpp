#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/fixed.h"

namespace {

// The conversion's rule, written the long way: truncate toward zero through 64 bits and keep
// the low 32; NaN, infinities and values outside the signed 64-bit range give 0.
int32_t TruncRule(double v) {
    if (std::isnan(v) || v < -0x1p63 || v >= 0x1p63) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

// Whatever form the conversion takes (one 32-bit conversion where the value fits), it gives the
// rule's value everywhere: at the edges of the 32- and 64-bit ranges and one step either side,
// for every kind of double drawn at random, and for random values of every magnitude up to and
// past 2^64. The cross-built Windows tests run this too, where the 32-bit form is SSE2's.
TEST(Fixed, TruncToInt32FollowsTheRuleOverTheWholeRange) {
    std::vector<double> edges;
    for (double e : {0.0, 0.5, 1.0, 0x1p31, 0x1p31 + 1.0, 0x1p31 + 0.5, 0x1p32, 0x1p32 + 1.0, 0x1p52, 0x1p53,
                     0x1p62, 0x1p63, 0x1p64, std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity()})
        for (double s : {e, -e}) {
            edges.push_back(s);
            edges.push_back(std::nextafter(s, 0.0));
            edges.push_back(std::nextafter(s, 2.0 * s + 1.0));
        }
    for (double s : {-0x1p31 - 1.0, -0x1p31 - 0.5, 0x1p31 - 1.0, 0x1p31 - 0.5})
        for (double v : {s, std::nextafter(s, -0x1p40), std::nextafter(s, 0x1p40)}) edges.push_back(v);
    edges.push_back(std::numeric_limits<double>::quiet_NaN());
    for (double v : edges) ASSERT_EQ(TruncToInt32(v), TruncRule(v)) << std::hexfloat << v;

    std::mt19937_64 random(20270101);
    for (int i = 0; i < 2000000; ++i) {
        // Every exponent, NaNs and infinities (memcpy: the browser build's library has no bit_cast).
        const uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        ASSERT_EQ(TruncToInt32(any), TruncRule(any)) << std::hexfloat << any;
        // Magnitudes from 2^-2 to 2^66, both signs, whole and fractional.
        const double scaled = std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53 + 0.5,
                                         static_cast<int>(random() % 68) - 1) *
                              (random() & 1 ? -1.0 : 1.0);
        ASSERT_EQ(TruncToInt32(scaled), TruncRule(scaled)) << std::hexfloat << scaled;
    }
    // The same in constant evaluation.
    static_assert(TruncToInt32(-2147483648.9) == INT32_MIN && TruncToInt32(2147483647.9) == INT32_MAX);
    static_assert(TruncToInt32(2147483648.0) == INT32_MIN && TruncToInt32(-2147483649.0) == INT32_MAX);
    static_assert(TruncToInt32(-0x1p63) == 0 && TruncToInt32(0x1p63) == 0 && TruncToInt32(-7.5) == -7);
}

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
