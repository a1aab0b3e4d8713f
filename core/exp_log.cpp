#include "core/exp_log.h"

#include <array>
#include <cstdint>
#include <limits>

#include "core/fixed.h"
#include "core/trig_dd.h"
#include "core/wide_fixed.h"

namespace {

using trig_dd::Bits;
using trig_dd::FastTwoSum;
using trig_dd::Pow2;
using trig_dd::TwoProduct;
using trig_dd::TwoSum;

// ln 2 = kLn2a + kLn2b + kLn2c to about 2^-156; kLn2a has 42 significant bits, so k * kLn2a
// is exact for |k| < 2^11, which covers every exponent a double has.
constexpr double kLn2a = 0x1.62e42fefa3800p-1;
constexpr double kLn2b = 0x1.ef35793c76730p-45;
constexpr double kLn2c = 0x1.f97b57a079a19p-103;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// ln 2 truncated to 256 fraction bits.
constexpr uint32_t kLn2Fixed[wide_fixed::kLimbs] = {0x00000000u, 0xB17217F7u, 0xD1CF79ABu,
                                                    0xC9E3B398u, 0x03F2F6AFu, 0x40F34326u,
                                                    0x7298B62Du, 0x8A0D175Bu, 0x8BAAFA2Bu};

// ---- double-double evaluation ---------------------------------------------------------
// A value hi + lo with |lo| <= ulp(hi) / 2.
struct DD {
    double hi, lo;
};

DD Normalize(double hi, double lo) {
    DD r;
    FastTwoSum(hi, lo, r.hi, r.lo);
    return r;
}

DD Mul(const DD& a, const DD& b) {
    double p, e;
    TwoProduct(a.hi, b.hi, p, e);
    e += a.hi * b.lo + a.lo * b.hi;
    return Normalize(p, e);
}

DD Add(const DD& a, const DD& b) {
    double s, e;
    TwoSum(a.hi, b.hi, s, e);
    e += a.lo + b.lo;
    return Normalize(s, e);
}

// a / n for a small positive integer n.
DD DivSmall(const DD& a, double n) {
    const double q = a.hi / n;
    double p, e;
    TwoProduct(q, n, p, e);
    const double rest = ((a.hi - p) - e) + a.lo;
    return Normalize(q, rest / n);
}

// k * ln 2 for an integer |k| < 2^11, to about 2^-140.
DD KLn2(int k) {
    const double kd = k;
    double p, e;
    TwoProduct(kd, kLn2b, p, e);
    DD r;
    TwoSum(kd * kLn2a, p, r.hi, r.lo);
    r.lo += e + kd * kLn2c;
    return Normalize(r.hi, r.lo);
}

// RN(hi + lo) when every value within `bound` * |hi| of hi + lo rounds the same way; the
// bound exceeds the evaluations' error by enough to absorb the roundings of the test itself.
bool Decided(const DD& v, double bound, double& out) {
    const double err = (v.hi < 0 ? -v.hi : v.hi) * bound;
    const double down = v.hi + (v.lo - err);
    const double up = v.hi + (v.lo + err);
    if (down != up) return false;
    out = up;
    return true;
}
// The double-double paths below err by well under 2^-96 of the result (a few dozen
// operations, each within about 2^-104 of its exact result, and series cut under 2^-120);
// 2^-90 leaves a wide margin.
constexpr double kBound = 0x1p-90;

// ---- fixed-point evaluation -----------------------------------------------------------
using wide_fixed::Fixed;

const Fixed& Ln2Fixed() {
    static const Fixed v = [] {
        Fixed f;
        for (int i = 0; i < wide_fixed::kLimbs; ++i) f.w[i] = kLn2Fixed[i];
        return f;
    }();
    return v;
}

// |x| exactly, for finite 2^-200 <= |x| < 2^32 whose last bit is worth at least 2^-256.
Fixed FromDouble(double x) {
    const uint64_t bits = Bits(x) & 0x7FFFFFFFFFFFFFFFull;
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const int low = biased - 1075;  // mantissa bit 0 is worth 2^low
    Fixed f;
    for (int i = 0; i < 53; ++i)
        if ((mantissa >> i) & 1) wide_fixed::SetBit(f, 31 - (low + i));
    return f;
}

}  // namespace

namespace exp_log_exact {

double Exp(double x) {
    using namespace wide_fixed;
    // x = k ln2 + r with 0 <= r < ln2, then exp(x) = 2^k (1 + r + r^2/2 + ...).
    const Fixed ax = FromDouble(x);
    const Fixed& ln2 = Ln2Fixed();
    const double ak = (x < 0 ? -x : x) * kInvLn2;
    Fixed r;
    int k;
    if (x >= 0) {
        uint32_t n = static_cast<uint32_t>(TruncToInt32(ak));
        Fixed b = MulSmall(ln2, n);
        while (Less(ax, b)) --n, b = Sub(b, ln2);
        while (!Less(Sub(ax, b), ln2)) ++n, b = Add(b, ln2);
        r = Sub(ax, b);
        k = static_cast<int>(n);
    } else {
        uint32_t n = static_cast<uint32_t>(TruncToInt32(ak)) + 1;
        Fixed b = MulSmall(ln2, n);
        while (Less(b, ax)) ++n, b = Add(b, ln2);
        while (!Less(Sub(b, ax), ln2)) --n, b = Sub(b, ln2);
        r = Sub(b, ax);
        k = -static_cast<int>(n);
    }
    Fixed term = FromInteger(1), sum = term;
    for (uint32_t n = 1;; ++n) {
        term = DivSmall(Mul(term, r), n);
        if (IsZero(term)) break;
        sum = Add(sum, term);
    }
    return RoundChecked(sum, k);
}

double Log(double x) {
    using namespace wide_fixed;
    // x = 2^e m with 1 <= m < 2; log m = 2 atanh(s), s = (m - 1) / (m + 1) < 1/3.
    int e = 0;
    if (x < 0x1p-1022) x *= 0x1p54, e = -54;
    const uint64_t bits = Bits(x);
    e += static_cast<int>(bits >> 52) - 1023;
    const double m = trig_dd::FromBits((bits & 0xFFFFFFFFFFFFFull) | (1023ull << 52));
    const Fixed fm = FromDouble(m);
    const Fixed one = FromInteger(1);
    // Halved so that the divisor is below 2, as Div needs.
    const Fixed s = Div(DivSmall(Sub(fm, one), 2), DivSmall(Add(fm, one), 2));
    const Fixed s2 = Mul(s, s);
    Fixed power = s, sum = s;
    for (uint32_t n = 3;; n += 2) {
        power = Mul(power, s2);
        if (IsZero(power)) break;
        sum = Add(sum, DivSmall(power, n));
    }
    const Fixed logm = MulSmall(sum, 2);
    if (e >= 0) return RoundChecked(Add(MulSmall(Ln2Fixed(), static_cast<uint32_t>(e)), logm));
    return -RoundChecked(Sub(MulSmall(Ln2Fixed(), static_cast<uint32_t>(-e)), logm));
}

}  // namespace exp_log_exact

double Exp(double x) {
    if (x != x) return x + x;
    if (x > 710.0) return std::numeric_limits<double>::infinity();
    if (x < -746.0) return 0.0;
    const double ax = x < 0 ? -x : x;
    // exp(x) lies within |x| + x^2 of 1, closer than the doubles around 1 to their midpoints.
    if (ax < 0x1p-54) return 1.0;
    // Subnormal results round to fewer bits: the accurate path handles them.
    if (x < -708.3) return exp_log_exact::Exp(x);

    // x = k ln2 + r, |r| <= ln2/2 (a little more from rounding k), r to about 2^-140.
    const double kd = x * kInvLn2;
    const int k = TruncToInt32(kd + (kd < 0 ? -0.5 : 0.5));
    double p, pe, hi, lo;
    TwoProduct(static_cast<double>(k), kLn2b, p, pe);
    TwoSum(x - k * kLn2a, -p, hi, lo);  // x - k * kLn2a is exact: within a factor 2, or k = 0
    lo -= pe + k * kLn2c;
    DD r;
    TwoSum(hi, lo, r.hi, r.lo);
    // exp(r) = 1 + r (1 + r/2 (1 + r/3 (...))), cut where the terms fall under 2^-118 (at
    // most 27 for |r| < 0.35).
    const double ar = r.hi < 0 ? -r.hi : r.hi;
    int terms = 1;
    for (double bound = ar; bound > 0x1p-118; bound *= ar / terms) ++terms;
    DD t{1.0, 0.0};
    for (int n = terms; n >= 1; --n) t = Add(DD{1.0, 0.0}, DivSmall(Mul(r, t), n));
    double v;
    if (!Decided(t, kBound, v)) return exp_log_exact::Exp(x);
    // Scaling by a power of two is exact for every normal result; 2^1024 in two steps.
    return k > 1023 ? v * 2.0 * Pow2(k - 1) : v * Pow2(k);
}

double Log(double x) {
    if (x != x) return x + x;
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    if (x == 1.0) return 0.0;

    // x = 2^e m with sqrt(1/2) <= m < sqrt(2): log x = e ln2 + 2 atanh(s), s = (m-1)/(m+1),
    // |s| < 0.172; the two parts never cancel by more than half.
    const double x0 = x;
    int e = 0;
    if (x < 0x1p-1022) x *= 0x1p54, e = -54;
    const uint64_t bits = Bits(x);
    e += static_cast<int>(bits >> 52) - 1023;
    double m = trig_dd::FromBits((bits & 0xFFFFFFFFFFFFFull) | (1023ull << 52));
    if (m > 1.4142135623730951) m *= 0.5, ++e;
    const double f = m - 1.0;  // exact (Sterbenz)
    DD d;
    TwoSum(m, 1.0, d.hi, d.lo);
    // s = f / d in double-double.
    const double q = f / d.hi;
    double p, pe;
    TwoProduct(q, d.hi, p, pe);
    const DD s = Normalize(q, (((f - p) - pe) - q * d.lo) / d.hi);
    // atanh(s) / s = 1 + s^2/3 + s^4/5 + ..., cut where the terms fall under 2^-118 (at
    // most 26 for |s| < 0.172).
    static const std::array<DD, 27> kOdd = [] {
        std::array<DD, 27> v;
        for (int n = 0; n < 27; ++n) v[n] = DivSmall(DD{1.0, 0.0}, 2.0 * n + 1.0);
        return v;
    }();
    const DD z = Mul(s, s);
    int terms = 0;
    for (double bound = z.hi; bound > 0x1p-118 && terms < 26; bound *= z.hi) ++terms;
    DD t = kOdd[terms];
    for (int n = terms - 1; n >= 0; --n) t = Add(kOdd[n], Mul(z, t));
    DD v = Mul(s, t);
    v = DD{2.0 * v.hi, 2.0 * v.lo};
    if (e != 0) v = Add(KLn2(e), v);
    double out;
    if (!Decided(v, kBound, out)) return exp_log_exact::Log(x0);
    return out;
}
