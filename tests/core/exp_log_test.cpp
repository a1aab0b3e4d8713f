// Exp and Log against MPFR: special values, random arguments over the whole range, the
// boundaries of overflow, underflow and the subnormals, and the accurate path on its own.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/exp_log.h"
#include "tests/core/trig_check.h"
#include "tools/trigtables/trig_mpfr.h"

namespace {

double FromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

void ExpectAllMatch(const char* name, const std::vector<double>& xs, double (*f)(double),
                    double (*reference)(double)) {
    const Misses m = CheckAll(name, f, reference, xs);
    EXPECT_EQ(m.count, 0u) << "of " << xs.size() << ":\n" << m.first;
}

std::vector<double> Uniform(uint64_t seed, int n, double lo, double hi) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(d(rng));
    return xs;
}

// Random significands with binary exponents uniform in [lo, hi], of random sign if `signed_`.
std::vector<double> Magnitudes(uint64_t seed, int n, int lo, int hi, bool signed_) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(lo, hi);
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
        uint64_t bits = (rng() & ((uint64_t{1} << 52) - 1)) | (static_cast<uint64_t>(exponent(rng) + 1023) << 52);
        if (signed_) bits |= rng() & (uint64_t{1} << 63);
        xs.push_back(FromBits(bits));
    }
    return xs;
}

// Each x with its `count` neighbours on either side.
std::vector<double> Around(std::initializer_list<double> centres, int count) {
    std::vector<double> xs;
    for (double c : centres) {
        double lo = c, hi = c;
        xs.push_back(c);
        for (int i = 0; i < count; ++i) {
            lo = std::nextafter(lo, -INFINITY);
            hi = std::nextafter(hi, INFINITY);
            xs.push_back(lo);
            xs.push_back(hi);
        }
    }
    return xs;
}

TEST(ExpLog, SpecialValues) {
    const double inf = INFINITY;
    struct Case {
        double (*f)(double);
        double x, expected;
    };
    const Case cases[] = {
        {Exp, 0.0, 1.0},   {Exp, -0.0, 1.0},    {Exp, inf, inf},      {Exp, -inf, 0.0},
        {Exp, 1e-300, 1.0}, {Exp, 710.0, inf},  {Exp, -746.0, 0.0},   {Exp, 1e308, inf},
        {Log, 1.0, 0.0},   {Log, 0.0, -inf},    {Log, -0.0, -inf},    {Log, inf, inf},
    };
    for (const Case& c : cases) {
        const double got = c.f(c.x);
        EXPECT_TRUE(Same(got, c.expected)) << Hex(c.x) << " -> " << Hex(got);
    }
    EXPECT_TRUE(std::isnan(Exp(NAN)));
    EXPECT_TRUE(std::isnan(Log(NAN)));
    EXPECT_TRUE(std::isnan(Log(-1.0)));
    EXPECT_TRUE(std::isnan(Log(-inf)));
    EXPECT_TRUE(std::isnan(Log(-DBL_MIN)));
}

TEST(ExpLog, ExpOverItsWholeRange) {
    ExpectAllMatch("Exp", Uniform(1, 400000, -746.0, 710.0), Exp, MpfrExp);
    ExpectAllMatch("Exp", Uniform(2, 200000, -12.0, 12.0), Exp, MpfrExp);
    ExpectAllMatch("Exp", Magnitudes(3, 200000, -60, 9, true), Exp, MpfrExp);
}

TEST(ExpLog, ExpAtOverflowUnderflowAndTheSubnormals) {
    // log(DBL_MAX), log(2^-1022) (the first subnormal result), log(2^-1074) and half of it,
    // the accurate path's threshold, the point where exp(x) stops rounding to 1.
    ExpectAllMatch("Exp",
                   Around({709.782712893384, -708.3964185322641, -744.4400719213812, -745.1332191019411,
                           -708.3, 0x1p-54, -0x1p-54, 0x1p-53, -0x1p-53, 0.5 * 0.6931471805599453,
                           -0.5 * 0.6931471805599453},
                          64),
                   Exp, MpfrExp);
    ExpectAllMatch("Exp", Uniform(4, 20000, -746.0, -708.0), Exp, MpfrExp);
}

TEST(ExpLog, LogOverEveryBinade) {
    // Every positive finite double is as likely by its bits: subnormals and all exponents.
    std::mt19937_64 rng(5);
    std::vector<double> xs;
    while (xs.size() < 400000) {
        const double x = FromBits(rng() & 0x7FFFFFFFFFFFFFFFull);
        if (std::isfinite(x) && x > 0.0) xs.push_back(x);
    }
    ExpectAllMatch("Log", xs, Log, MpfrLog);
    ExpectAllMatch("Log", Uniform(6, 200000, 0.25, 4.0), Log, MpfrLog);
}

TEST(ExpLog, LogNearOneAndPowersOfTwo) {
    std::vector<double> xs = Around({1.0, 2.0, 0.5, 1.4142135623730951, 0.7071067811865476, DBL_MIN, DBL_MAX,
                                     0x1p-1074, 1024.0, 0x1p-1000},
                                    64);
    for (double d : Magnitudes(7, 50000, -60, -4, true)) xs.push_back(1.0 + d);
    for (int e = -1074; e <= 1023; ++e) xs.push_back(std::ldexp(1.0, e));
    ExpectAllMatch("Log", xs, Log, MpfrLog);
}

// The fast path decides nearly every call, so the accurate one is checked on its own.
TEST(ExpLog, AccuratePathAloneMatchesMpfr) {
    std::vector<double> xs = Uniform(8, 4000, -746.0, 746.0);
    for (double x : Magnitudes(9, 2000, -54, 8, true)) xs.push_back(x);
    ExpectAllMatch("exp_log_exact::Exp", xs, exp_log_exact::Exp, MpfrExp);
    std::vector<double> ys;
    std::mt19937_64 rng(10);
    while (ys.size() < 4000) {
        const double y = FromBits(rng() & 0x7FFFFFFFFFFFFFFFull);
        if (std::isfinite(y) && y > 0.0 && y != 1.0) ys.push_back(y);
    }
    for (double d : Magnitudes(11, 2000, -52, -2, true)) ys.push_back(1.0 + d);
    ExpectAllMatch("exp_log_exact::Log", ys, exp_log_exact::Log, MpfrLog);
}

}  // namespace
