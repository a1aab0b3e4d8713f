// The program-wide random generator: one sequence shared by every scene, so the scenes'
// random layouts depend on the order and count of draws.
#pragma once
#include <cstdint>

// The linear congruential step: seed = seed * kRandomMul + kRandomAdd (mod 2^32).
constexpr uint32_t kRandomMul = 214013u, kRandomAdd = 2531011u;

// Steps the seed; the result is bits 16 to 30 of the new seed.
int32_t Random();
// Sets the seed.
void SeedRandom(uint32_t seed);
// The current seed (for tests and checks).
uint32_t RandomSeed();

// Hands the next n draws to use(index, draw), in order, and leaves the seed where n calls of
// Random() would. Eight interleaved streams, each jumping eight steps at a time, keep the
// multiplications of consecutive draws from waiting on each other.
template <class Use>
void ForNextRandoms(int32_t n, Use use) {
    constexpr uint32_t kMul = kRandomMul, kAdd = kRandomAdd;
    // Eight steps as one: seed * kMul8 + kAdd8 (mod 2^32).
    constexpr uint32_t kMul8 = [] {
        uint32_t m = 1;
        for (int i = 0; i < 8; ++i) m *= kMul;
        return m;
    }();
    constexpr uint32_t kAdd8 = [] {
        uint32_t a = 0;
        for (int i = 0; i < 8; ++i) a = a * kMul + kAdd;
        return a;
    }();
    uint32_t seed = RandomSeed();
    uint32_t lane[8];
    for (uint32_t& l : lane) l = seed = seed * kMul + kAdd;
    int32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        for (int i = 0; i < 8; ++i) use(k + i, static_cast<int32_t>((lane[i] >> 16) & 0x7FFF));
        seed = lane[7];
        for (uint32_t& l : lane) l = l * kMul8 + kAdd8;
    }
    SeedRandom(k > 0 ? seed : RandomSeed());
    for (; k < n; ++k) use(k, Random());
}

// Scales a draw to 0 ... 1 (1/32767).
constexpr double kRandomScale = 0.00003051850947599719;
