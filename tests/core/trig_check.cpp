#include "tests/core/trig_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/trig.h"
#include "tools/trigtables/trig_mpfr.h"

bool Same(double a, double b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (a != a && b != b) || x == y;
}

namespace {

void Note(Misses& m, const std::string& call, double got, double want) {
    if (++m.count <= 5) m.first += call + " = " + Hex(got) + ", want " + Hex(want) + "\n";
}

void Add(Misses& m, const Misses& more) {
    if (m.count < 5) m.first += more.first;
    m.count += more.count;
}

uint64_t BitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double FromBits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// The argument of every call, by bit pattern; sorted and made distinct when asked for (a few
// million calls in a whole show: cheaper than a hash set's insertion a call).
std::vector<uint64_t> sinArgs, cosArgs;
std::vector<std::pair<uint64_t, uint64_t>> atan2Args;

void Record(TrigFunction f, double a, double b) {
    switch (f) {
        case TrigFunction::kSin: sinArgs.push_back(BitsOf(a)); break;
        case TrigFunction::kCos: cosArgs.push_back(BitsOf(a)); break;
        case TrigFunction::kAtan2: atan2Args.push_back({BitsOf(a), BitsOf(b)}); break;
    }
}

template <typename T>
std::vector<T> Distinct(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The same for bit patterns, sorted sixteen bits a pass from the lowest (four passes over a few
// million, against std::sort's twenty-odd).
std::vector<uint64_t> Distinct(std::vector<uint64_t> v) {
    std::vector<uint64_t> other(v.size());
    for (int shift = 0; shift < 64; shift += 16) {
        std::vector<size_t> start(65537, 0);
        for (uint64_t b : v) ++start[((b >> shift) & 0xFFFF) + 1];
        for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
        for (uint64_t b : v) other[start[(b >> shift) & 0xFFFF]++] = b;
        v.swap(other);
    }
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

std::vector<double> Values(const std::vector<uint64_t>& bits) {
    std::vector<double> xs;
    xs.reserve(bits.size());
    for (uint64_t b : bits) xs.push_back(FromBits(b));
    return xs;
}

}  // namespace

Misses CheckAll(const char* name, double (*f)(double), double (*reference)(double),
                const std::vector<double>& xs) {
    Misses m;
    for (double x : xs) {
        volatile double in = x;  // keeps the compiler from folding a call with a known argument
        const double got = f(in), want = reference(in);
        if (!Same(got, want)) Note(m, std::string(name) + "(" + Hex(x) + ")", got, want);
    }
    return m;
}

Misses CheckSinCos(const char* name, double (*sin)(double), double (*cos)(double), const std::vector<double>& xs) {
    Misses m;
    SinCos last{};
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        volatile double in = x;
        // Rounding to nearest is symmetric: the references of -x are those of x, sin's negated.
        // An argument right after its own negative (as the tests list the pairs) takes them from it.
        const bool negated = i > 0 && (BitsOf(x) ^ BitsOf(xs[i - 1])) == uint64_t{1} << 63;
        const SinCos want = negated ? SinCos{-last.sin, last.cos} : MpfrSinCos(in);
        last = want;
        const double gotSin = sin(in), gotCos = cos(in);
        if (!Same(gotSin, want.sin)) Note(m, std::string(name) + "Sin(" + Hex(x) + ")", gotSin, want.sin);
        if (!Same(gotCos, want.cos)) Note(m, std::string(name) + "Cos(" + Hex(x) + ")", gotCos, want.cos);
    }
    return m;
}

TrigRecording::TrigRecording() {
    sinArgs.clear();
    cosArgs.clear();
    atan2Args.clear();
    sinArgs.reserve(1 << 23);  // a whole show's four million or so, without growing on the way
    cosArgs.reserve(1 << 23);
    SetTrigObserver(Record);
}

TrigRecording::~TrigRecording() { SetTrigObserver(nullptr); }

TrigArguments TrigRecording::Arguments() const {
    TrigArguments a{Values(Distinct(sinArgs)), Values(Distinct(cosArgs)), {}};
    for (auto [y, x] : Distinct(atan2Args)) a.atan2.push_back({FromBits(y), FromBits(x)});
    return a;
}

Misses CheckAll(const TrigArguments& args) {
    // The arguments of both, then those of one only: the sorted bit patterns merge in one pass.
    std::vector<double> both, sinOnly, cosOnly;
    size_t i = 0, j = 0;
    while (i < args.sin.size() || j < args.cos.size()) {
        const bool sinNext = j == args.cos.size() || (i < args.sin.size() && BitsOf(args.sin[i]) < BitsOf(args.cos[j]));
        const bool cosNext = i == args.sin.size() || (j < args.cos.size() && BitsOf(args.cos[j]) < BitsOf(args.sin[i]));
        if (sinNext) sinOnly.push_back(args.sin[i++]);
        else if (cosNext) cosOnly.push_back(args.cos[j++]);
        else both.push_back(args.sin[i++]), ++j;
    }
    Misses m = CheckSinCos("", Sin, Cos, both);
    Add(m, CheckAll("Sin", Sin, MpfrSin, sinOnly));
    Add(m, CheckAll("Cos", Cos, MpfrCos, cosOnly));
    Add(m, CheckAll("Atan2", Atan2, MpfrAtan2, args.atan2));
    return m;
}

void ExpectShowArgumentsCorrectlyRounded(const TrigArguments& args) {
    // The show turns things every frame and maps its tunnel with atan2.
    EXPECT_GT(args.sin.size(), 10000u);
    EXPECT_GT(args.cos.size(), 10000u);
    EXPECT_GT(args.atan2.size(), 10000u);
    const Misses m = CheckAll(args);
    EXPECT_EQ(m.count, 0u) << m.first;
    std::printf("distinct arguments: sin %zu, cos %zu, atan2 %zu\n", args.sin.size(), args.cos.size(),
                args.atan2.size());
}

Misses CheckAll(const char* name, double (*f)(double, double), double (*reference)(double, double),
                const std::vector<std::pair<double, double>>& yxs) {
    Misses m;
    for (auto [y, x] : yxs) {
        volatile double vy = y, vx = x;
        const double got = f(vy, vx), want = reference(vy, vx);
        if (!Same(got, want)) Note(m, std::string(name) + "(" + Hex(y) + ", " + Hex(x) + ")", got, want);
    }
    return m;
}
