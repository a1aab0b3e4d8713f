// Exact numeric helpers: the one double->int conversion, the fixed-point formats and the
// per-byte colour arithmetic every renderer shares.
#pragma once
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- double -> int32 -------------------------------------------------------------------
// Truncates toward zero and keeps the low 32 bits of the 64-bit result (two's complement).
// NaN, infinities and values outside the signed 64-bit range give 0.
constexpr int32_t TruncToInt32(double v) {
    // Nearly every value fits in 32 bits: one truncating conversion (SSE2's cvttsd2si). The
    // 64-bit conversion below costs an x87 control-word round trip in the 32-bit build.
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return 0;  // also NaN
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

// ---- fixed-point formats ---------------------------------------------------------------
// Fix16 (16.16): texture coordinates, stretched-blit and zoom steps. Integer part in the high
//   16 bits, fraction in the low 16; stepped in uint32_t so sums wrap modulo 2^32.
// Fix8  (24.8):  edge-line coordinates. Integer part in the high 24 bits, fraction in the
//   low 8 (the fraction doubles as an 8-bit coverage level).
constexpr int kFix16Shift = 16;
constexpr uint32_t kFix16One = 1u << kFix16Shift;
constexpr int kFix8Shift = 8;
constexpr int32_t kFix8One = 1 << kFix8Shift;

// The 16.16 form of a double: truncated, low 32 bits (TruncToInt32 of v * 2^16).
constexpr uint32_t ToFix16(double v) { return static_cast<uint32_t>(TruncToInt32(v * kFix16One)); }

// int32 add and multiply that wrap modulo 2^32 instead of overflowing (computed in uint32_t).
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// ---- per-byte colour arithmetic on 0xXXRRGGBB pixels ------------------------------------
// Each of the four bytes min(a + b, 255): the processor's saturating byte add where it has
// one (SSE2; the portable form below is several times the work and the renderers' adds are
// measured by it), else two bytes at a time in 16-bit lanes: a lane sum of two bytes fits in
// 9 bits, and its ninth bit turns the lane's low byte into 255. Constant evaluation takes the
// portable form.
constexpr uint32_t AddSaturate(uint32_t a, uint32_t b) {
#if defined(__SSE2__)
    if (!std::is_constant_evaluated())
        return static_cast<uint32_t>(_mm_cvtsi128_si32(
            _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)))));
#endif
    uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    lo |= ((lo >> 8) & 0x00010001u) * 0xFFu;
    hi |= ((hi >> 8) & 0x00010001u) * 0xFFu;
    return (lo & 0x00FF00FFu) | ((hi & 0x00FF00FFu) << 8);
}
// Each of the four bytes (c * level) >> 8, keeping the low 8 bits; level is 0 ... 65535
// (256 keeps the pixel). Up to 256 a byte's product fits a 16-bit lane, so two bytes are
// scaled by one multiply; larger levels go byte by byte.
constexpr uint32_t ScaleLevel(uint32_t p, uint32_t level) {
    if (level <= 256) {
        const uint32_t rb = (((p & 0x00FF00FFu) * level) >> 8) & 0x00FF00FFu;
        const uint32_t xg = (((p >> 8) & 0x00FF00FFu) * level) & 0xFF00FF00u;
        return rb | xg;
    }
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t c = (((p >> s) & 0xFF) * level) >> 8;
        r |= (c & 0xFF) << s;
    }
    return r;
}
