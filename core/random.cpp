/*
 * Steps one seed shared by all callers; from 1, the first draw is 41.
 */
#include "core/random.h"

namespace {
uint32_t gSeed = 1;
}

int32_t Random() {
    gSeed = gSeed * kRandomMul + kRandomAdd;
    return static_cast<int32_t>((gSeed >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { gSeed = seed; }

uint32_t RandomSeed() { return gSeed; }
