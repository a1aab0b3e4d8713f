// Non-negative fixed-point numbers of 32 integer and 256 fraction bits, with the exact or
// truncating operations and the checked rounding to a double that the accurate paths of the
// transcendental functions (core/trig_exact, core/exp_log) are built on. Integer and IEEE
// double arithmetic only, so every platform gets the same bits.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "core/trig_dd.h"

namespace wide_fixed {

using trig_dd::Pow2;


// A non-negative fixed-point number: w[0] is the integer part and w[1..8] hold 256 fraction
// bits, most significant first; the value is the sum of w[i] * 2^(-32 i). 256 bits leave
// more than 120 correct bits even for results near 2^-62, the smallest a reduced non-tiny
// argument gives (the closest double to a multiple of pi/2 is 2^-61 away from it).
constexpr int kLimbs = 9;
constexpr int kBits = 32 * kLimbs;
struct Fixed {
    uint32_t w[kLimbs] = {};
};

inline Fixed FromInteger(uint32_t n) {
    Fixed r;
    r.w[0] = n;
    return r;
}

// Bit b (0 = the integer part's top bit) is worth 2^(31 - b).
inline void SetBit(Fixed& a, int b) { a.w[b >> 5] |= 0x80000000u >> (b & 31); }

inline bool IsZero(const Fixed& a) {
    for (uint32_t w : a.w)
        if (w) return false;
    return true;
}

inline bool Less(const Fixed& a, const Fixed& b) {
    for (int i = 0; i < kLimbs; ++i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
}

// a + b exactly (the integer part must not overflow).
inline Fixed Add(const Fixed& a, const Fixed& b) {
    Fixed r;
    uint64_t carry = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const uint64_t t = static_cast<uint64_t>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

// a - b exactly, for a >= b.
inline Fixed Sub(const Fixed& a, const Fixed& b) {
    Fixed r;
    uint64_t borrow = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const uint64_t t = static_cast<uint64_t>(a.w[i]) - b.w[i] - borrow;
        r.w[i] = static_cast<uint32_t>(t);
        borrow = (t >> 32) & 1;
    }
    return r;
}

// a * b truncated to 256 fraction bits: at most 2^-256 below the exact product, which must be
// below 2^32.
inline Fixed Mul(const Fixed& a, const Fixed& b) {
    // p[i + j + 1] collects a.w[i] * b.w[j]; p[m] is worth 2^(32 - 32 m).
    uint32_t p[2 * kLimbs] = {};
    for (int i = kLimbs - 1; i >= 0; --i) {
        uint64_t carry = 0;
        for (int j = kLimbs - 1; j >= 0; --j) {
            const uint64_t t = static_cast<uint64_t>(a.w[i]) * b.w[j] + p[i + j + 1] + carry;
            p[i + j + 1] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        p[i] = static_cast<uint32_t>(carry);
    }
    Fixed r;
    for (int k = 0; k < kLimbs; ++k) r.w[k] = p[k + 1];
    return r;
}

// a * m exactly (the product must be below 2^32).
inline Fixed MulSmall(const Fixed& a, uint32_t m) {
    Fixed r;
    uint64_t carry = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const uint64_t t = static_cast<uint64_t>(a.w[i]) * m + carry;
        r.w[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    return r;
}

// a / d truncated: at most 2^-256 below the exact quotient.
inline Fixed DivSmall(const Fixed& a, uint32_t d) {
    Fixed r;
    uint64_t rem = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const uint64_t t = (rem << 32) | a.w[i];
        r.w[i] = static_cast<uint32_t>(t / d);
        rem = t % d;
    }
    return r;
}

// a / b truncated, for a < b < 2: bit by bit, at most 2^-256 below the exact quotient.
inline Fixed Div(Fixed a, const Fixed& b) {
    Fixed q;
    for (int bit = 32; bit < kBits; ++bit) {
        uint32_t carry = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const uint32_t next = a.w[i] >> 31;
            a.w[i] = (a.w[i] << 1) | carry;
            carry = next;
        }
        if (!Less(a, b)) {
            a = Sub(a, b);
            SetBit(q, bit);
        }
    }
    return q;
}

// Index of the most significant set bit, or -1 for zero.
inline int LeadingBit(const Fixed& a) {
    for (int i = 0; i < kLimbs; ++i)
        if (a.w[i]) return 32 * i + __builtin_clz(a.w[i]);
    return -1;
}

// Bits b .. b + n - 1 of a (1 <= n <= 64) as an integer; bits past the end read as 0.
inline uint64_t BitsAt(const Fixed& a, int b, int n) {
    auto limb = [&](int i) -> uint64_t { return i < kLimbs ? a.w[i] : 0; };
    const int i = b >> 5, off = b & 31;
    const uint64_t top = (limb(i) << 32) | limb(i + 1);
    const uint64_t v = off ? (top << off) | (limb(i + 2) >> (32 - off)) : top;
    return v >> (64 - n);
}

// Whether any bit from b on is set.
inline bool AnyBitFrom(const Fixed& a, int b) {
    if (b >= kBits) return false;
    const int i = b >> 5, off = b & 31;
    if (a.w[i] & (0xFFFFFFFFu >> off)) return true;
    for (int k = i + 1; k < kLimbs; ++k)
        if (a.w[k]) return true;
    return false;
}

// M * 2^e exactly for an integer M < 2^54 whose value is a double (normal or subnormal).
inline double ScaledInteger(uint64_t m, int e) {
    const double v = static_cast<double>(static_cast<int64_t>(m));
    // Two steps keep each factor a normal power of two down to the smallest subnormal.
    return e < -960 ? v * Pow2(e + 200) * Pow2(-200) : v * Pow2(e);
}

// RN(a * 2^scale) for a >= 2^-200, a normal or subnormal double: below 2^-1022 fewer bits
// are kept, down to none under 2^-1075. With scale 0 and a >= 2^-200 always 53 bits.
inline double RoundNearest(const Fixed& a, int scale = 0) {
    const int lead = LeadingBit(a);
    const int e = 31 - lead + scale;  // the leading bit is worth 2^e
    const int precision = e >= -1022 ? 53 : e + 1075;
    if (precision <= 0) {
        // Under 2^-1074: the smallest subnormal if above half of it, else zero.
        return precision == 0 && AnyBitFrom(a, lead + 1) ? ScaledInteger(1, -1074) : 0.0;
    }
    uint64_t m = BitsAt(a, lead, precision);
    const bool half = BitsAt(a, lead + precision, 1) != 0;
    if (half && (AnyBitFrom(a, lead + precision + 1) || (m & 1))) ++m;
    return ScaledInteger(m, e - precision + 1);
}

// RN(a * 2^scale) of a value known to lie within 2^-240 * 2^scale of it; the bound covers
// every truncation of the evaluations that use it (a few hundred, each under 2^-256) with
// room to spare.
inline double RoundChecked(const Fixed& a, int scale = 0) {
    Fixed err;
    err.w[kLimbs - 1] = 1u << 16;
    const double lo = RoundNearest(Sub(a, err), scale);
    const double hi = RoundNearest(Add(a, err), scale);
    // Undecided even at 240 bits: no such argument is known; never return a guess.
    if (lo != hi) std::abort();
    return lo;
}

}  // namespace wide_fixed
