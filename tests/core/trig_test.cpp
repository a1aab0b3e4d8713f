/*
 * Checks Sin, Cos and Atan2, and the trig_exact versions called directly, against MPFR's correctly
 * rounded results bit for bit. Most tests build a list of arguments, random or chosen for
 * difficulty, and hand it to ExpectSinCosMatch or ExpectAllMatch2, which expect no misses and
 * print the first few if there are some. The random lists have fixed seeds, so a failure comes
 * back in the same build. The last two tests compare the committed tables with freshly computed
 * ones and check the call observer, which is global and has to be unset after use.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "core/trig.h"
#include "core/trig_exact.h"
#include "tests/core/trig_check.h"
#include "tools/trigtables/trig_mpfr.h"

namespace {

double FromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// The next double towards +infinity (steps - 1 more times; negative steps go down).
double Step(double x, int steps) {
    // At most one of the two loops runs, and 0 steps gives x back. Steps pass through zero into
    // the other sign, and DBL_MAX goes up to infinity and stays there.
    for (; steps > 0; --steps) x = std::nextafter(x, INFINITY);
    for (; steps < 0; ++steps) x = std::nextafter(x, -INFINITY);
    return x;
}

void ExpectAllMatch2(const char* name, const std::vector<std::pair<double, double>>& yxs,
                     double (*f)(double, double), double (*reference)(double, double)) {
    const Misses m = CheckAll(name, f, reference, yxs);
    EXPECT_EQ(m.count, 0u) << "of " << yxs.size() << ":\n" << m.first;
}

// The defaults test the public functions; the accurate path passes its own pair, with a name that
// marks its misses in the output.
void ExpectSinCosMatch(const std::vector<double>& xs, double (*sin)(double) = Sin, double (*cos)(double) = Cos,
                       const char* name = "") {
    const Misses m = CheckSinCos(name, sin, cos, xs);
    EXPECT_EQ(m.count, 0u) << "of " << xs.size() << ":\n" << m.first;
}

// n arguments of random sign and significand with binary exponents uniform in [lo, hi].
std::vector<double> RandomMagnitudes(uint64_t seed, int n, int lo, int hi) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(lo, hi);
    std::vector<double> xs;
    xs.reserve(n);
    for (int i = 0; i < n; ++i) {
        // The parts are a random 52-bit significand, the exponent with its bias of 1023 in the
        // bits above, and a random top bit for the sign. An exponent of -30 is stored as 993 and
        // gives a magnitude from 2^-30 up to 2^-29.
        const uint64_t bits = (rng() & ((uint64_t{1} << 52) - 1)) |
                              (static_cast<uint64_t>(exponent(rng) + 1023) << 52) | (rng() & (uint64_t{1} << 63));
        xs.push_back(FromBits(bits));
    }
    return xs;
}

// n random bit patterns of finite doubles, every exponent alike.
std::vector<double> RandomBitPatterns(uint64_t seed, int n) {
    std::mt19937_64 rng(seed);
    std::vector<double> xs;
    while (static_cast<int>(xs.size()) < n) {
        const double x = FromBits(rng());
        // Infinities and NaNs share one exponent field of 2048, so about one draw in 2048 is
        // dropped and replaced.
        if (std::isfinite(x)) xs.push_back(x);
    }
    return xs;
}

TEST(Trig, SpecialValuesFollowAnnexF) {
    const double inf = INFINITY, nan = NAN, pi = 0x1.921fb54442d18p+1, half = 0x1.921fb54442d18p+0;
    struct Case {
        double got, want;
        const char* what;
    };
    const Case cases[] = {
        {Sin(0.0), 0.0, "sin(+0)"},
        {Sin(-0.0), -0.0, "sin(-0)"},
        {Cos(0.0), 1.0, "cos(+0)"},
        {Cos(-0.0), 1.0, "cos(-0)"},
        {Sin(inf), nan, "sin(inf)"},
        {Sin(-inf), nan, "sin(-inf)"},
        {Cos(inf), nan, "cos(inf)"},
        {Sin(nan), nan, "sin(nan)"},
        {Cos(nan), nan, "cos(nan)"},
        {Sin(0x1p-1074), 0x1p-1074, "sin(smallest subnormal)"},
        {Sin(-0x1p-1074), -0x1p-1074, "sin(-smallest subnormal)"},
        {Cos(0x1p-1074), 1.0, "cos(smallest subnormal)"},
        {Atan2(0.0, -0.0), pi, "atan2(+0, -0)"},
        {Atan2(-0.0, -0.0), -pi, "atan2(-0, -0)"},
        {Atan2(0.0, 0.0), 0.0, "atan2(+0, +0)"},
        {Atan2(-0.0, 0.0), -0.0, "atan2(-0, +0)"},
        {Atan2(0.0, -1.0), pi, "atan2(+0, -1)"},
        {Atan2(-0.0, -1.0), -pi, "atan2(-0, -1)"},
        {Atan2(0.0, 1.0), 0.0, "atan2(+0, 1)"},
        {Atan2(-0.0, 1.0), -0.0, "atan2(-0, 1)"},
        {Atan2(1.0, 0.0), half, "atan2(1, +0)"},
        {Atan2(1.0, -0.0), half, "atan2(1, -0)"},
        {Atan2(-1.0, 0.0), -half, "atan2(-1, +0)"},
        {Atan2(2.0, -inf), pi, "atan2(2, -inf)"},
        {Atan2(-2.0, -inf), -pi, "atan2(-2, -inf)"},
        {Atan2(2.0, inf), 0.0, "atan2(2, inf)"},
        {Atan2(-2.0, inf), -0.0, "atan2(-2, inf)"},
        {Atan2(inf, 5.0), half, "atan2(inf, 5)"},
        {Atan2(-inf, -5.0), -half, "atan2(-inf, -5)"},
        {Atan2(inf, -inf), 0x1.2d97c7f3321d2p+1, "atan2(inf, -inf)"},
        {Atan2(-inf, -inf), -0x1.2d97c7f3321d2p+1, "atan2(-inf, -inf)"},
        {Atan2(inf, inf), 0x1.921fb54442d18p-1, "atan2(inf, inf)"},
        {Atan2(-inf, inf), -0x1.921fb54442d18p-1, "atan2(-inf, inf)"},
        {Atan2(nan, 1.0), nan, "atan2(nan, 1)"},
        {Atan2(1.0, nan), nan, "atan2(1, nan)"},
        {Atan2(nan, nan), nan, "atan2(nan, nan)"},
    };
    // Same instead of EXPECT_EQ: == would take -0 for +0 and would fail every NaN row, as NaN
    // equals nothing.
    for (const Case& c : cases) EXPECT_TRUE(Same(c.got, c.want)) << c.what << " = " << Hex(c.got);
    // The references agree on every one of these.
    for (double x : {0.0, -0.0, inf, -inf, nan, 0x1p-1074}) {
        EXPECT_TRUE(Same(Sin(x), MpfrSin(x))) << Hex(x);
        EXPECT_TRUE(Same(Cos(x), MpfrCos(x))) << Hex(x);
    }
    for (double y : {0.0, -0.0, 1.0, -1.0, inf, -inf})
        for (double x : {0.0, -0.0, 1.0, -1.0, inf, -inf})
            EXPECT_TRUE(Same(Atan2(y, x), MpfrAtan2(y, x))) << Hex(y) << ", " << Hex(x);
}

TEST(Trig, AMillionRandomArgumentsFrom2ToTheMinus30To2ToThe60) {
    ExpectSinCosMatch(RandomMagnitudes(1, 1000000, -30, 60));
}

TEST(Trig, ShowLikeArgumentsBelow100) {
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> u(-100, 100);
    std::vector<double> xs(200000);
    // Uniform in value, not in exponent: about half of these exceed 50 in magnitude, where
    // RandomMagnitudes would give every power of two the same share.
    for (double& x : xs) x = u(rng);
    ExpectSinCosMatch(xs);
}

TEST(Trig, RandomBitPatternsUpToTheLargestDouble) {
    ExpectSinCosMatch(RandomBitPatterns(3, 100000));
}

TEST(Trig, ArgumentsNextToMultiplesOfAQuarterPi) {
    std::vector<double> xs;
    const double quarter = 0x1.921fb54442d18p-1;
    auto around = [&](double c) {
        // Each value is followed at once by its negative, which lets CheckSinCos reuse the
        // reference and run MPFR once for the two.
        for (int s = -3; s <= 3; ++s) xs.push_back(Step(c, s)), xs.push_back(-Step(c, s));
    };
    for (int k = 1; k <= 20000; ++k) around(k * quarter);
    // Multiples far out, where the reduction needs every bit of 2/pi.
    for (int e = 20; e <= 1000; e += 7)
        for (int k = 1; k <= 8; ++k) around(std::ldexp(std::nearbyint(std::ldexp(k * quarter, 30)), e));
    ExpectSinCosMatch(xs);
}

TEST(Trig, KnownHardCasesAndThresholds) {
    // The steps either side also cross the ends of the range: DBL_MAX goes to infinity, where both
    // sides must give NaN, and DBL_MIN goes down into the subnormals.
    std::vector<double> xs;
    // The closest doubles to multiples of pi/2 (overall, and below 2^1023 at 45.55) and of 2pi;
    // the trivial-result thresholds; the extremes of the range.
    for (double c : {0x1.6ac5b262ca1ffp+849, 0x1.6c6cbc45dc8dep+5, 0x1.6ac5b262ca1ffp+851,
                     0x1.7137449123ef6p-26, 0x1.6a09e667f3bccp-27, DBL_MAX, DBL_MIN, 0x1p20, 0x1p-30,
                     0x1.921fb54442d18p+0, 0x1.921fb54442d18p+1, 0x1p-1022, 0x1.fffffffffffffp-1023})
        for (int s = -2; s <= 2; ++s) xs.push_back(Step(c, s)), xs.push_back(-Step(c, s));
    ExpectSinCosMatch(xs);
}

TEST(Trig, AccuratePathAloneMatchesMpfr) {
    std::vector<double> xs = RandomMagnitudes(4, 20000, -27, 1023);
    for (double c : {0x1.6ac5b262ca1ffp+849, 0x1.6c6cbc45dc8dep+5, 0x1.6ac5b262ca1ffp+851})
        xs.push_back(c), xs.push_back(-c);
    // Calling trig_exact directly sends every argument through it, whichever way Sin and Cos would
    // have taken.
    ExpectSinCosMatch(xs, trig_exact::Sin, trig_exact::Cos, "exact ");

    std::vector<std::pair<double, double>> yxs;
    const std::vector<double> ys = RandomMagnitudes(5, 20000, -1074 + 60, 1023);
    const std::vector<double> x2 = RandomMagnitudes(6, 20000, -60, 60);
    // The product can overflow and the scaling can underflow: a y near 2^1000 times 2^60 is
    // infinite, and one near 2^-1014 scaled by 2^-70 is 0. Such x are left out.
    for (size_t i = 0; i < ys.size(); ++i) {
        // Every ratio from 2^-60 to 2^60, and gaps beyond the fast path's.
        for (double x : {ys[i] * x2[i], std::ldexp(ys[i], -70)})
            if (std::isfinite(x) && x != 0) yxs.push_back({ys[i], x});
    }
    ExpectAllMatch2("exact Atan2", yxs, trig_exact::Atan2, MpfrAtan2);
}

TEST(Trig, Atan2OverAllQuadrants) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<std::pair<double, double>> yxs;
    for (int i = 0; i < 300000; ++i) yxs.push_back({u(rng), u(rng)});
    std::uniform_real_distribution<double> wide(-300, 300);
    for (int i = 0; i < 100000; ++i) yxs.push_back({wide(rng), wide(rng)});
    ExpectAllMatch2("Atan2", yxs, Atan2, MpfrAtan2);
}

TEST(Trig, Atan2RatiosAndExtremes) {
    std::vector<std::pair<double, double>> yxs;
    const std::vector<double> base = RandomMagnitudes(8, 3000, -1074 + 1, 1023);
    std::mt19937_64 rng(9);
    for (double b : base) {
        // |y| close to |x|, and exponent gaps 0..64, around the fast path's 50, and past 1074.
        for (int s = -2; s <= 2; ++s) yxs.push_back({Step(b, s), b}), yxs.push_back({-b, Step(-b, s)});
        for (int gap : {1, 26, 27, 49, 50, 51, 52, 53, 55, 60, 61, 62, 64, 100, 600, 1074, 1075, 1100, 2000}) {
            // A random significand in [1, 2) is scaled to lie exactly gap binary exponents below
            // b: if b is in [2^10, 2^11) and the gap is 50, it lies in [2^-40, 2^-39). Wide gaps
            // can underflow to 0, which is skipped.
            const double small = std::ldexp(FromBits((rng() >> 12) | (uint64_t{1023} << 52)), std::ilogb(b) - gap);
            if (small == 0) continue;
            for (double sy : {1.0, -1.0})
                for (double sx : {1.0, -1.0}) {
                    // Each gap is tried both ways round, with the small value as y (near 0 or pi)
                    // and as x (near pi/2), under all four sign pairs.
                    yxs.push_back({sy * small, sx * b});
                    yxs.push_back({sy * b, sx * small});
                }
        }
    }
    // Subnormals against each other and against normals; the largest doubles.
    const double tiny[] = {0x1p-1074, 0x3p-1074, 0x1.23456789abcdp-1030, 0x1p-1022, 0x1.fffffffffffffp-1023};
    for (double a : tiny)
        for (double b : tiny)
            for (double s : {1.0, -1.0}) yxs.push_back({a, s * b}), yxs.push_back({-a, s * b});
    // Some quotients leave the range of double: DBL_MAX / 1e-300 overflows and 1e-300 / DBL_MAX
    // underflows, yet the angle must still be rounded correctly.
    for (double a : {DBL_MAX, -DBL_MAX, 0x1p1000, 3.0, 1e-300})
        for (double b : {DBL_MAX, -DBL_MAX, 0x1.fffffffffffffp+1022, 1.0, 1e-300}) yxs.push_back({a, b});
    ExpectAllMatch2("Atan2", yxs, Atan2, MpfrAtan2);
}

TEST(Trig, TablesMatchAFreshMpfrComputation) {
    // The path is relative to the working directory, so the test has to run two levels below the
    // root. Binary mode keeps line ends as they are, since the text is compared byte for byte: an
    // edit by hand, even to spacing, fails.
    std::ifstream in("../../core/trig_tables.h", std::ios::binary);
    ASSERT_TRUE(in) << "core/trig_tables.h not found from " << "tests/core";
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), TrigTablesHeader());
}

std::vector<std::tuple<TrigFunction, double, double>> observed;

TEST(Trig, ObserverSeesEveryCallUntilUnset) {
    observed.clear();
    // The lambda captures nothing, so the calls are gathered in a vector outside the test. The
    // three calls run in the order written, which the wanted list relies on.
    SetTrigObserver([](TrigFunction f, double a, double b) { observed.emplace_back(f, a, b); });
    const double s = Sin(0.5), c = Cos(-2.0), t = Atan2(3.0, -4.0);
    SetTrigObserver(nullptr);
    // Made after the observer is unset, so it must leave no entry.
    Sin(1.0);
    EXPECT_EQ(s, MpfrSin(0.5));
    EXPECT_EQ(c, MpfrCos(-2.0));
    EXPECT_EQ(t, MpfrAtan2(3.0, -4.0));
    // Sin and Cos have one argument and report 0.0 as the second.
    const std::vector<std::tuple<TrigFunction, double, double>> want = {
        {TrigFunction::kSin, 0.5, 0.0}, {TrigFunction::kCos, -2.0, 0.0}, {TrigFunction::kAtan2, 3.0, -4.0}};
    EXPECT_EQ(observed, want);
}

}  // namespace
