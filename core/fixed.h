// Exact numeric helpers: the one double->int conversion, the fixed-point formats and the
// per-byte colour arithmetic every renderer shares.
#pragma once
#include <cstdint>

// ---- double -> int32 -------------------------------------------------------------------
// Truncates toward zero and keeps the low 32 bits of the 64-bit result (two's complement).
// NaN, infinities and values outside the signed 64-bit range give 0.
constexpr int32_t TruncToInt32(double v) {
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return 0;  // also NaN
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

// ---- fixed-point formats ---------------------------------------------------------------
// Fix16 (16.16): texture coordinates and stretched-blit steps. Integer part in the high
//   16 bits, fraction in the low 16; stepped in uint32_t so sums wrap modulo 2^32.
// Fix8  (24.8):  edge-line coordinates. Integer part in the high 24 bits, fraction in the
//   low 8 (the fraction doubles as an 8-bit coverage level).
constexpr int kFix16Shift = 16;
constexpr int32_t kFix16One = 1 << kFix16Shift;
constexpr int kFix8Shift = 8;
constexpr int32_t kFix8One = 1 << kFix8Shift;

// Wrapping add and multiply in uint32_t, for fixed-point accumulators.
constexpr uint32_t WrapAdd(uint32_t a, uint32_t b) { return a + b; }
constexpr uint32_t WrapMul(uint32_t a, uint32_t b) { return a * b; }

// ---- per-byte colour arithmetic on 0xXXRRGGBB pixels ------------------------------------
// Each of the four bytes min(a + b, 255).
constexpr uint32_t AddSaturate(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t c = ((a >> s) & 0xFF) + ((b >> s) & 0xFF);
        r |= (c > 255 ? 255u : c) << s;
    }
    return r;
}
// Each of the four bytes (c * level) >> 8; level is 0 ... 65535 (256 keeps the pixel).
constexpr uint32_t ScaleLevel(uint32_t p, uint32_t level) {
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t c = (((p >> s) & 0xFF) * level) >> 8;
        r |= (c & 0xFF) << s;
    }
    return r;
}
