// The program-wide random generator: one sequence shared by every scene, so the scenes'
// random layouts depend on the order and count of draws.
#pragma once
#include <cstdint>

// seed = seed * 214013 + 2531011 (mod 2^32); result = bits 16 to 30 of the new seed.
int32_t Random();
// Sets the seed.
void SeedRandom(uint32_t seed);
// The current seed (for tests and checks).
uint32_t RandomSeed();

// Scales a draw to 0 ... 1 (1/32767).
constexpr double kRandomScale = 0.00003051850947599719;
