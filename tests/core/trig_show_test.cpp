#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <cstring>
#include <string>
#include <utility>

#include "core/show_loop.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tests/core/trig_check.h"
#include "tools/trigtables/trig_mpfr.h"

namespace {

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

// The argument of every call, by bit pattern; sorted and made distinct once the show is over
// (a few million calls: cheaper than a hash set's insertion a call).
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
void MakeDistinct(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::vector<double> Values(const std::vector<uint64_t>& bits) {
    std::vector<double> xs;
    for (uint64_t b : bits) xs.push_back(FromBits(b));
    return xs;
}

TEST(TrigInTheShow, EveryArgumentOfTheWholeShowAt60FpsIsCorrectlyRounded) {
    sinArgs.clear();
    cosArgs.clear();
    atan2Args.clear();
    sinArgs.reserve(1 << 23);  // the whole show's four million or so, without growing on the way
    cosArgs.reserve(1 << 23);
    {
        PixelBlock block;
        HeadlessDriver driver(60);
        SetTrigObserver(Record);
        ShowLoop(driver, ShowParts()).Run();
        SetTrigObserver(nullptr);
        ASSERT_EQ(driver.Frame(), 15181);  // every frame up to the one at 253000 ms
    }
    MakeDistinct(sinArgs);
    MakeDistinct(cosArgs);
    MakeDistinct(atan2Args);
    // The show turns things every frame and maps its tunnel with atan2: far more distinct
    // arguments than these floors, which catch a hook that stopped reporting.
    EXPECT_GT(sinArgs.size(), 10000u);
    EXPECT_GT(cosArgs.size(), 10000u);
    EXPECT_GT(atan2Args.size(), 10000u);
    for (const Misses& m : {CheckAll("Sin", Sin, MpfrSin, Values(sinArgs)),
                            CheckAll("Cos", Cos, MpfrCos, Values(cosArgs))})
        EXPECT_EQ(m.count, 0u) << m.first;
    std::vector<std::pair<double, double>> yxs;
    for (auto [y, x] : atan2Args) yxs.push_back({FromBits(y), FromBits(x)});
    const Misses m = CheckAll("Atan2", Atan2, MpfrAtan2, yxs);
    EXPECT_EQ(m.count, 0u) << m.first;
    std::printf("distinct arguments: sin %zu, cos %zu, atan2 %zu\n", sinArgs.size(), cosArgs.size(),
                atan2Args.size());
}

}  // namespace
