#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>
#include <cstring>
#include <string>
#include <unordered_set>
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

struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
        return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
};

// The distinct arguments of every call, by bit pattern.
std::unordered_set<uint64_t> sinArgs, cosArgs;
std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> atan2Args;

void Record(TrigFunction f, double a, double b) {
    switch (f) {
        case TrigFunction::kSin: sinArgs.insert(BitsOf(a)); break;
        case TrigFunction::kCos: cosArgs.insert(BitsOf(a)); break;
        case TrigFunction::kAtan2: atan2Args.insert({BitsOf(a), BitsOf(b)}); break;
    }
}

std::vector<double> Values(const std::unordered_set<uint64_t>& bits) {
    std::vector<double> xs;
    for (uint64_t b : bits) xs.push_back(FromBits(b));
    return xs;
}

TEST(TrigInTheShow, EveryArgumentOfTheWholeShowAt60FpsIsCorrectlyRounded) {
    sinArgs.clear();
    cosArgs.clear();
    atan2Args.clear();
    sinArgs.reserve(1 << 22);  // the whole show's two million or so, without rehashing on the way
    cosArgs.reserve(1 << 22);
    {
        PixelBlock block;
        HeadlessDriver driver(60);
        SetTrigObserver(Record);
        ShowLoop(driver, ShowParts()).Run();
        SetTrigObserver(nullptr);
        ASSERT_EQ(driver.Frame(), 15181);  // every frame up to the one at 253000 ms
    }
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
