#include "tests/core/trig_check.h"

#include <cstdint>
#include <cstring>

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
