#include "core/trig.h"

#include "core/fixed.h"
#include "core/trig_dd.h"
#include "core/trig_exact.h"
#include "core/trig_tables.h"

namespace {

using trig_dd::Bits;
using trig_dd::FastTwoSum;
using trig_dd::FromBits;
using trig_dd::TwoProduct;
using trig_dd::TwoSum;
namespace tab = trig_tables;

TrigObserver observer = nullptr;

// Ziv's rounding test: h + l lies within eps of the exact value and |l| <= ulp(h); both ends
// of that interval round to the same double exactly when it is the correctly rounded result.
bool Rounds(double h, double l, double eps, double& out) {
    const double a = h + (l - eps), b = h + (l + eps);
    out = a;
    return a == b;
}

// Largest |x| with RN(sin x) = x, and with RN(cos x) = 1 (the next doubles fail).
constexpr double kSinIsX = 0x1.7137449123ef6p-26;
constexpr double kCosIsOne = 0x1.6a09e667f3bccp-27;
// Below this the reduction is Cody-Waite in double: k = round(|x| 512/pi) < 2^29, so k times
// either 24-bit piece of pi/512 is exact.
constexpr double kCodyWaiteLimit = 0x1p20;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double kRoundInteger = 0x1.8p52;

// The double-double evaluation's relative error is under 2^-67.5 of the result (table
// entries 2^-106, polynomial truncation 2^-90, roundings in the small terms 2^-76 absolute
// against results of at least sin(pi/1024) = 2^-8.35 unless j = 0, where every error is
// relative to u); 2^-66 leaves a factor of three.
constexpr double kSinCosError = 0x1p-66;
// The three pieces miss pi/512 by under 2^-111, so u is off by k 2^-111 <= |x| 2^-103.
constexpr double kCodyWaiteError = 0x1p-100;
// ReduceLarge's u is within |u| 2^-100, at most pi/1024 * 2^-100.
constexpr double kLargeReductionError = 0x1p-108;

// sin(|x|) (or cos(|x|) when cosine) for finite |x| > the trivial thresholds: x = k pi/512 + u,
// then sin(a + u) = A + A (cos u - 1) + B sin u from the table point a = (k mod 256) pi/512
// with A, B = sin a, cos a (or cos a, -sin a), quadrants from k / 256.
bool SinCosFast(double ax, bool cosine, double& out) {
    double uh, ul, reductionError;
    uint32_t k;
    if (ax < kCodyWaiteLimit) {
        const double kd = (ax * tab::kInvPiOver512 + kRoundInteger) - kRoundInteger;
        const double t1 = ax - kd * tab::kPiOver512Split[0];  // exact (Sterbenz)
        double t2, e2, m, me, e3;
        TwoSum(t1, -kd * tab::kPiOver512Split[1], t2, e2);
        TwoProduct(kd, tab::kPiOver512Split[2], m, me);
        TwoSum(t2, -m, uh, e3);
        ul = e3 + (e2 - me);
        k = static_cast<uint32_t>(TruncToInt32(kd));
        reductionError = ax * kCodyWaiteError;
    } else {
        k = trig_exact::ReduceLarge(ax, uh, ul);
        reductionError = kLargeReductionError;
    }
    // cos x = sin(x + pi/2): 256 steps further.
    if (cosine) k += 256;
    const double* t = tab::kSinCos[k & 255];
    const bool cosLike = (k & 256) != 0;
    const bool negative = (k & 512) != 0;
    const double ah = cosLike ? t[2] : t[0], al = cosLike ? t[3] : t[1];
    const double bh = cosLike ? -t[0] : t[2], bl = cosLike ? -t[1] : t[3];

    // u^2 = s + se exactly; |u| <= 2^-8.35 makes the Taylor terms dropped below 2^-90.
    double s, se;
    TwoProduct(uh, uh, s, se);
    // sin u - u, with the first-order effect of ul.
    const double sinTail = uh * s * (-1.0 / 6 + s * (1.0 / 120 - s * (1.0 / 5040))) - 0.5 * s * ul;
    // cos u - 1 = -s/2 + cosRest.
    const double cosRest = -0.5 * se + s * s * (1.0 / 24 - s * (1.0 / 720)) - uh * ul;
    double p, pe, q, qe;
    TwoProduct(bh, uh, p, pe);
    TwoProduct(ah, -0.5 * s, q, qe);
    const double low = al + pe + qe + (bh * ul + bl * uh) + ah * cosRest - al * 0.5 * s + bh * sinTail;
    double h1, e1, h2, e2, h, l;
    TwoSum(ah, p, h1, e1);
    TwoSum(h1, q, h2, e2);
    FastTwoSum(h2, low + (e1 + e2), h, l);
    if (negative) {
        h = -h;
        l = -l;
    }
    const double eps = (h < 0 ? -h : h) * kSinCosError + reductionError;
    return Rounds(h, l, eps, out);
}

// RN(sin x), or RN(cos x) when cosine, for any x.
double SinOrCos(double x, bool cosine) {
    const double ax = FromBits(Bits(x) & ~(uint64_t{1} << 63));
    if (!(ax < __builtin_inf())) return x - x;  // NaN stays NaN; an infinity gives NaN, invalid
    if (cosine ? ax <= kCosIsOne : ax <= kSinIsX) return cosine ? 1.0 : x;
    double v;
    if (!SinCosFast(ax, cosine, v)) v = cosine ? trig_exact::Cos(ax) : trig_exact::Sin(ax);
    return !cosine && x < 0 ? -v : v;
}

// The double-double evaluation of atan2 is within 2^-68 of its result (atan(q) terms below
// 2^-74.6 absolute against results of at least atan(1/128), relative for j = 0); 2^-64
// leaves a factor of sixteen.
constexpr double kAtanError = 0x1p-64;
// Larger exponent gaps (ratios below 2^-50) are rare; leaving them to the accurate path keeps
// every product here far from underflow.
constexpr int kAtanFastGap = 50;

// atan2 of finite nonzero |y| and |x| as base +- atan(q), q = min / max <= 1.
bool Atan2Fast(double ay, double ax, bool xNegative, double& out) {
    const bool swap = ay > ax;
    const double n = swap ? ax : ay, d = swap ? ay : ax;
    const uint64_t nb = Bits(n), db = Bits(d);
    const int en = static_cast<int>(nb >> 52), ed = static_cast<int>(db >> 52);
    // Both normal, gap small: scale to d in [1, 2) exactly by rebuilding the exponents.
    if (en == 0 || ed - en > kAtanFastGap) return false;
    const double dd = FromBits((db & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52));
    const double nn = FromBits((nb & ((uint64_t{1} << 52) - 1)) | (static_cast<uint64_t>(1023 - (ed - en)) << 52));
    // q = qh + ql: the division's remainder nn - qh dd is exact, and so is its quotient up to
    // 2^-106 relative.
    const double qh = nn / dd;
    double ph, pl;
    TwoProduct(qh, dd, ph, pl);
    const double ql = ((nn - ph) - pl) / dd;
    // atan q = atan c + atan z, c = j/64 nearest q, z = (q - c) / (1 + q c), |z| <= 1/128.
    const int j = TruncToInt32(qh * 64 + 0.5);
    const double c = j * (1.0 / 64);
    const double nh = qh - c;  // exact (Sterbenz)
    double dh, d1, cp, cpe;
    TwoProduct(qh, c, cp, cpe);
    FastTwoSum(1.0, cp, dh, d1);
    const double dl = d1 + cpe + ql * c;
    const double zh = (nh + ql) / dh;
    double zp, zpe;
    TwoProduct(zh, dh, zp, zpe);
    const double zl = (((nh - zp) - zpe) + ql - zh * dl) / dh;
    const double z2 = zh * zh;
    // atan z - z to z^11 (the next term is 2^-84 relative), with the first-order effect of zl.
    const double tail =
        zh * z2 * (-1.0 / 3 + z2 * (1.0 / 5 + z2 * (-1.0 / 7 + z2 * (1.0 / 9 - z2 * (1.0 / 11))))) - z2 * zl;
    // base + sign * (atan c + z + tail)
    double bh = 0, bl = 0, sign = 1;
    if (swap) {
        bh = tab::kPiHalf[0];
        bl = tab::kPiHalf[1];
        sign = xNegative ? 1 : -1;
    } else if (xNegative) {
        bh = tab::kPi[0];
        bl = tab::kPi[1];
        sign = -1;
    }
    double h1, e1, h2, e2, h, l;
    TwoSum(bh, sign * tab::kAtan[j][0], h1, e1);
    TwoSum(h1, sign * zh, h2, e2);
    FastTwoSum(h2, (e1 + e2) + (bl + sign * ((tab::kAtan[j][1] + zl) + tail)), h, l);
    return Rounds(h, l, h * kAtanError, out);
}

}  // namespace

void SetTrigObserver(TrigObserver o) { observer = o; }

double Sin(double x) {
    if (observer) [[unlikely]]
        observer(TrigFunction::kSin, x, 0);
    return SinOrCos(x, false);
}

double Cos(double x) {
    if (observer) [[unlikely]]
        observer(TrigFunction::kCos, x, 0);
    return SinOrCos(x, true);
}

double Atan2(double y, double x) {
    if (observer) [[unlikely]]
        observer(TrigFunction::kAtan2, y, x);
    if (y != y || x != x) return x + y;
    const uint64_t sy = Bits(y) & (uint64_t{1} << 63);
    const bool xNegative = (Bits(x) >> 63) != 0;
    const double ay = FromBits(Bits(y) ^ sy), ax = xNegative ? -x : x;
    auto withSignOfY = [sy](double v) { return FromBits(Bits(v) | sy); };
    constexpr double inf = __builtin_inf();
    if (ay == 0) return withSignOfY(xNegative ? tab::kPi[0] : 0.0);
    if (ax == inf) {
        if (ay == inf) return withSignOfY(xNegative ? tab::kThreePiQuarter : tab::kPiQuarter);
        return withSignOfY(xNegative ? tab::kPi[0] : 0.0);
    }
    if (ax == 0 || ay == inf) return withSignOfY(tab::kPiHalf[0]);
    double v;
    if (!Atan2Fast(ay, ax, xNegative, v)) v = trig_exact::Atan2(ay, xNegative ? -ax : ax);
    return withSignOfY(v);
}
