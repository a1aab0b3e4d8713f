#include "core/trig_exact.h"

#include <cstdlib>

#include "core/trig_dd.h"
#include "core/trig_tables.h"
#include "core/wide_fixed.h"

namespace trig_exact {
namespace {

using trig_dd::Bits;
using trig_dd::Pow2;
using namespace wide_fixed;

const Fixed& PiHalf() {
    static const Fixed v = [] {
        Fixed f;
        for (int i = 0; i < kLimbs; ++i) f.w[i] = trig_tables::kPiHalfFixed[i];
        return f;
    }();
    return v;
}

// x * 2^s * 2/pi = k + f exactly up to 2^-256, with k an integer taken mod 2^(2 + s) and
// -1/2 <= f <= 1/2 held as |f| and its sign.
struct Reduction {
    uint32_t k;
    bool negative;
    Fixed f;
};

// Bits pos .. pos + 31 of the little-endian integer z[0..n); outside positions read as 0.
uint32_t Window32(const uint32_t* z, int n, int pos) {
    const int i = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
    const int off = pos - 32 * i;
    auto word = [&](int k) -> uint64_t { return k >= 0 && k < n ? z[k] : 0; };
    return static_cast<uint32_t>(((word(i + 1) << 32) | word(i)) >> off);
}

// Adds v to the little-endian integer z[0..n) at word pos.
void AddAt(uint32_t* z, int n, int pos, uint64_t v) {
    for (int i = pos; i < n && v; ++i) {
        const uint64_t t = static_cast<uint64_t>(z[i]) + static_cast<uint32_t>(v);
        z[i] = static_cast<uint32_t>(t);
        v = (v >> 32) + (t >> 32);
    }
}

// Payne-Hanek reduction of a finite ax with 2^(-200 - s) <= ax.
Reduction Reduce(double ax, int s) {
    const uint64_t bits = Bits(ax);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int biased = static_cast<int>(bits >> 52);
    if (biased == 0)
        biased = 1;
    else
        m |= uint64_t{1} << 52;
    const int e = biased - 1075;  // ax = m * 2^e
    const int a = e + s;
    // Table bit i (worth 2^-i) meets ax at 2^(a - i): bits with i <= e - 2 give multiples of
    // 2^(2 + s), which no quadrant depends on, so the window starts at the word holding e - 1.
    const int first = e - 2 >= 0 ? (e - 2) / 32 : 0;
    // And it ends where the product has at least 320 fraction bits: the bits left out then
    // add less than 2^(53 - 320).
    const int last = (a + 288 + 31) / 32;
    const int n = last - first + 3;
    uint32_t z[trig_tables::kTwoOverPiWords + 3] = {};
    const uint32_t m0 = static_cast<uint32_t>(m), m1 = static_cast<uint32_t>(m >> 32);
    for (int k = 0; k <= last - first; ++k) {
        const uint64_t w = trig_tables::kTwoOverPi[last - k];
        AddAt(z, n, k, w * m0);
        AddAt(z, n, k + 1, w * m1);
    }
    const int point = 32 * last + 32 - a;  // fraction bits of z
    Reduction r;
    r.k = Window32(z, n, point) & ((4u << s) - 1);
    for (int i = 1; i < kLimbs; ++i) r.f.w[i] = Window32(z, n, point - 32 * i);
    r.negative = (r.f.w[1] >> 31) != 0;
    if (r.negative) {
        r.k = (r.k + 1) & ((4u << s) - 1);
        r.f = Sub(FromInteger(1), r.f);
    }
    return r;
}

// first - t(1) + t(2) - ... up to the first term that truncates to 0.
template <typename Term>
Fixed AlternatingSeries(const Fixed& first, Term t) {
    Fixed plus = first, minus;
    for (int k = 1;; ++k) {
        const Fixed term = t();
        if (IsZero(term)) break;
        Fixed& side = k % 2 ? minus : plus;
        side = Add(side, term);
    }
    return Sub(plus, minus);
}

// sin r or cos r for 0 <= r <= pi/4 by Taylor series; each term is below the last by
// r^2 / 2 or more.
Fixed SinCosSeries(const Fixed& r, bool sine) {
    const Fixed r2 = Mul(r, r);
    Fixed term = sine ? r : FromInteger(1);
    uint32_t n = sine ? 1 : 0;
    return AlternatingSeries(term, [&] {
        term = DivSmall(Mul(term, r2), (n + 1) * (n + 2));
        n += 2;
        return term;
    });
}

// atan z for 0 <= z <= 1/64 by its Taylor series (terms shrink by 2^-12 or more).
Fixed AtanSeries(const Fixed& z) {
    const Fixed z2 = Mul(z, z);
    Fixed power = z;
    uint32_t n = 1;
    return AlternatingSeries(z, [&] {
        power = Mul(power, z2);
        n += 2;
        return DivSmall(power, n);
    });
}

// atan q for 0 <= q <= 1: atan q = atan c + atan((q - c) / (1 + q c)) with c = j / 64 the
// nearest table point.
Fixed AtanFixed(const Fixed& q) {
    const uint64_t top = (static_cast<uint64_t>(q.w[0]) << 32) | q.w[1];
    const uint32_t j = static_cast<uint32_t>((top * 64 + 0x80000000u) >> 32);
    Fixed c;
    c.w[0] = j >> 6;
    c.w[1] = (j & 63) << 26;
    const bool below = Less(q, c);
    const Fixed num = below ? Sub(c, q) : Sub(q, c);
    const Fixed den = Add(FromInteger(1), DivSmall(MulSmall(q, j), 64));
    const Fixed t = AtanSeries(Div(num, den));
    Fixed table;
    for (int i = 0; i < kLimbs; ++i) table.w[i] = trig_tables::kAtanFixed[j][i];
    return below ? Sub(table, t) : Add(table, t);
}

double SinCos(double x, bool cosine) {
    const bool negative = x < 0;
    const Reduction r = Reduce(negative ? -x : x, 0);
    // cos x = sin(|x| + pi/2): one quadrant further.
    const uint32_t quadrant = (r.k + (cosine ? 1 : 0)) & 3;
    const bool sine = (quadrant & 1) == 0;
    bool flip = (quadrant & 2) != 0;
    if (sine && r.negative) flip = !flip;
    if (!cosine && negative) flip = !flip;
    const double v = RoundChecked(SinCosSeries(Mul(r.f, PiHalf()), sine));
    return flip ? -v : v;
}

// A positive finite nonzero double as m * 2^e with 2^52 <= m < 2^53.
void Normalize(double a, uint64_t& m, int& e) {
    const uint64_t bits = Bits(a);
    const int biased = static_cast<int>(bits >> 52);
    m = bits & ((uint64_t{1} << 52) - 1);
    if (biased) {
        m |= uint64_t{1} << 52;
        e = biased - 1075;
        return;
    }
    e = -1074;
    while (m < (uint64_t{1} << 52)) {
        m <<= 1;
        --e;
    }
}

// RN(n / d * 2^-g - t) for normalized mantissas n, d, g > 60 and a positive t far below the
// rounding granularity: atan q = q(1 - t') with t' < q^2/3 < 2^-119 for such a small ratio q,
// while a ratio of 53-bit integers is either on a rounding boundary or 2^-108 (relative) off
// it. Subnormal results round once, at their own precision.
double TinyAtan(uint64_t n, uint64_t d, int g) {
    const int lead = n >= d ? -g : -g - 1;  // exponent of the ratio's leading bit
    const int precision = lead >= -1022 ? 53 : lead + 1075;
    if (precision < 0) return 0;
    uint64_t r = n >= d ? n : n << 1;
    uint64_t m = 0;
    for (int i = 0; i <= precision; ++i) {  // the kept bits and the rounding bit
        m <<= 1;
        if (r >= d) {
            r -= d;
            m |= 1;
        }
        r <<= 1;
    }
    // Round up only when above the midpoint: at an exact midpoint or an exact double the
    // subtracted t decides downwards.
    const bool up = (m & 1) && r != 0;
    m = (m >> 1) + (up ? 1 : 0);
    return ScaledInteger(m, lead - precision + 1);
}

}  // namespace

double Sin(double x) { return SinCos(x, false); }
double Cos(double x) { return SinCos(x, true); }

double Atan2(double y, double x) {
    const double ay = y < 0 ? -y : y, ax = x < 0 ? -x : x;
    const bool swap = ay > ax;  // then atan2 = pi/2 -+ atan(ax / ay)
    const bool xNegative = (Bits(x) >> 63) != 0;
    uint64_t mn, md;
    int en, ed;
    Normalize(swap ? ax : ay, mn, en);
    Normalize(swap ? ay : ax, md, ed);
    const int g = ed - en;
    double v;
    if (!swap && !xNegative && g > 60) {
        v = TinyAtan(mn, md, g);
    } else {
        // The ratio mn / md * 2^-g, its leading bit worth 2^-g.
        Fixed q;
        uint64_t r = mn;
        for (int b = 31 + g; b < kBits; ++b) {
            if (r >= md) {
                r -= md;
                SetBit(q, b);
            }
            r <<= 1;
        }
        const Fixed a = AtanFixed(q);
        const Fixed pi = Add(PiHalf(), PiHalf());
        v = RoundChecked(!xNegative ? (swap ? Sub(PiHalf(), a) : a)
                                    : (swap ? Add(PiHalf(), a) : Sub(pi, a)));
    }
    return (Bits(y) >> 63) ? -v : v;
}

uint32_t ReduceLarge(double ax, double& uh, double& ul) {
    const Reduction r = Reduce(ax, 8);
    // |f| as a double-double by truncation (relative error under 2^-105), times pi/512.
    const int lead = LeadingBit(r.f);
    double fh = 0, fl = 0;
    if (lead >= 0) {
        fh = ScaledInteger(BitsAt(r.f, lead, 53), 31 - lead - 52);
        fl = ScaledInteger(BitsAt(r.f, lead + 53, 53), 31 - lead - 105);
    }
    double p, pe, lo;
    trig_dd::TwoProduct(fh, trig_tables::kPiOver512[0], p, pe);
    lo = pe + (fh * trig_tables::kPiOver512[1] + fl * trig_tables::kPiOver512[0]);
    trig_dd::FastTwoSum(p, lo, uh, ul);
    if (r.negative) {
        uh = -uh;
        ul = -ul;
    }
    return r.k;
}

}  // namespace trig_exact
