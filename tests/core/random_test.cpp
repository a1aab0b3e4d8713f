#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"

namespace {

TEST(Random, TheSharedSequence) {
    // Seed 1 gives the classic sequence of this generator.
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
    // Seeding sets the seed; the result is bits 16 ... 30 of the new seed, and the seed wraps.
    SeedRandom(31337);
    const uint32_t next = 31337u * 214013u + 2531011u;
    EXPECT_EQ(Random(), static_cast<int32_t>((next >> 16) & 0x7FFF));
    EXPECT_EQ(RandomSeed(), next);
    SeedRandom(0xFFFFFFFFu);
    const uint32_t wrapped = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(Random(), static_cast<int32_t>((wrapped >> 16) & 0x7FFF));
    SeedRandom(0x80000000u - 2531011u);  // the new seed has bit 31 set, which is not returned
    EXPECT_EQ(Random(), static_cast<int32_t>((((0x80000000u - 2531011u) * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(Random, ForNextRandomsIsThatManyCallsInARow) {
    // Counts below, at and past the eight streams, and seeds where the jump wraps.
    for (const uint32_t seed : {1u, 31337u, 0xFFFFFFFFu, 0x80000000u - 2531011u}) {
        for (const int32_t n : {0, 1, 7, 8, 9, 23, 64, 1000}) {
            SeedRandom(seed);
            std::vector<int32_t> expected;
            for (int32_t k = 0; k < n; ++k) expected.push_back(Random());
            const uint32_t after = RandomSeed();
            SeedRandom(seed);
            std::vector<int32_t> got(size_t(n), -1);
            int32_t calls = 0;
            ForNextRandoms(n, [&](int32_t k, int32_t draw) {
                EXPECT_EQ(k, calls++);  // in order, each once
                got[size_t(k)] = draw;
            });
            EXPECT_EQ(got, expected) << seed << " " << n;
            EXPECT_EQ(RandomSeed(), after) << seed << " " << n;
        }
    }
}

}  // namespace
