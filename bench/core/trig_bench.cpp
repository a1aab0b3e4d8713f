// Per-call cost of the correctly rounded sine, cosine and arctangent against the C library's,
// on arguments like the show's (|x| < 100) and on large ones (2^20 to 2^1000, which take the
// exact reduction by the bits of 2/pi).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "core/trig.h"

namespace {

// Every argument set has this length, and the item counts multiply by it, so the reported rate is
// calls per second.
constexpr int kCount = 4096;

// The fixed seed gives both libraries the same arguments on every run.
std::vector<double> ShowLike() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(-100, 100);
    std::vector<double> xs(kCount);
    for (double& x : xs) x = u(rng);
    return xs;
}

std::vector<double> Large() {
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> m(1, 2);
    std::uniform_int_distribution<int> e(20, 1000);
    std::vector<double> xs(kCount);
    // Drawing mantissa and exponent separately spreads the values evenly over the powers of two; a
    // uniform draw over the whole range would land almost entirely near its top. A mantissa of 1.5
    // with exponent 20 gives 1572864.
    for (double& x : xs) x = std::ldexp(m(rng), e(rng));
    return xs;
}

std::vector<std::pair<double, double>> Pairs() {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-300, 300);
    std::vector<std::pair<double, double>> yxs(kCount);
    // A braced list is evaluated left to right, so y takes the first draw and x the second.
    for (auto& p : yxs) p = {u(rng), u(rng)};
    return yxs;
}

// The function is a template argument, so the loop calls it directly and not through a run-time
// pointer.
template <double (*F)(double)>
void Unary(benchmark::State& state, const std::vector<double>& xs) {
    // Adding up the results and handing the sum to DoNotOptimize keeps the compiler from dropping
    // calls whose values are otherwise unused.
    double sum = 0;
    for (auto _ : state) {
        for (double x : xs) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

template <double (*F)(double, double)>
void Binary(benchmark::State& state) {
    // Built on the first run of each instantiation, before the timed loop; the fixed seed gives
    // Atan2 and StdAtan2 equal pairs.
    static const auto yxs = Pairs();
    double sum = 0;
    for (auto _ : state) {
        for (auto [y, x] : yxs) sum += F(y, x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The standard functions are overloaded, so these wrappers give the templates one plain double
// signature to name.
double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }
double StdAtan2(double y, double x) { return std::atan2(y, x); }

// Filled on first use and then shared. The call is an argument of Unary, so generation ends before
// timing starts.
const std::vector<double>& ShowArgs() {
    static const auto xs = ShowLike();
    return xs;
}
const std::vector<double>& LargeArgs() {
    static const auto xs = Large();
    return xs;
}

void BM_Sin_Show(benchmark::State& s) { Unary<Sin>(s, ShowArgs()); }
void BM_StdSin_Show(benchmark::State& s) { Unary<StdSin>(s, ShowArgs()); }
void BM_Cos_Show(benchmark::State& s) { Unary<Cos>(s, ShowArgs()); }
void BM_StdCos_Show(benchmark::State& s) { Unary<StdCos>(s, ShowArgs()); }
void BM_Sin_Large(benchmark::State& s) { Unary<Sin>(s, LargeArgs()); }
void BM_StdSin_Large(benchmark::State& s) { Unary<StdSin>(s, LargeArgs()); }
void BM_Cos_Large(benchmark::State& s) { Unary<Cos>(s, LargeArgs()); }
void BM_StdCos_Large(benchmark::State& s) { Unary<StdCos>(s, LargeArgs()); }
void BM_Atan2(benchmark::State& s) { Binary<Atan2>(s); }
void BM_StdAtan2(benchmark::State& s) { Binary<StdAtan2>(s); }

BENCHMARK(BM_Sin_Show);
BENCHMARK(BM_StdSin_Show);
BENCHMARK(BM_Cos_Show);
BENCHMARK(BM_StdCos_Show);
BENCHMARK(BM_Sin_Large);
BENCHMARK(BM_StdSin_Large);
BENCHMARK(BM_Cos_Large);
BENCHMARK(BM_StdCos_Large);
BENCHMARK(BM_Atan2);
BENCHMARK(BM_StdAtan2);

}  // namespace
