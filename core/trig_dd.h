// Error-free transformations on doubles, the building blocks of the double-double arithmetic
// in core/trig. They are exact only with round-to-nearest doubles and no contraction
// (-ffp-contract=off; SSE2 on 32-bit x86), which the build guarantees.
#pragma once
#include <cstdint>
#include <cstring>

namespace trig_dd {

// s + e == a + b exactly, s = RN(a + b). Any order of magnitudes.
inline void TwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// s + e == a + b exactly, s = RN(a + b), provided |a| >= |b| or a == 0.
inline void FastTwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    e = b - (s - a);
}

// hi + lo == a exactly, each with at most 26 significant bits (Veltkamp, 2^27 + 1); |a| < 2^995.
inline void Split(double a, double& hi, double& lo) {
    const double t = 134217729.0 * a;
    hi = t - (t - a);
    lo = a - hi;
}

// p + e == a * b exactly, p = RN(a * b) (Dekker), provided |a|, |b| < 2^970 and the error
// term does not underflow (|a * b| >= 2^-916).
inline void TwoProduct(double a, double b, double& p, double& e) {
    p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// 2^e exactly, for -1022 <= e <= 1023.
inline double Pow2(int e) {
    const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline uint64_t Bits(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

inline double FromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

}  // namespace trig_dd
