#include <gtest/gtest.h>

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

}  // namespace
