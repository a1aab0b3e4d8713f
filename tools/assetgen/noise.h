// Seeded gradient noise and fractal sums for the painted pictures; optionally periodic so textures tile.
#pragma once
#include <cstdint>

// Integer hash of a lattice point and a seed; the only source of randomness in the generator.
uint32_t HashPoint(int32_t x, int32_t y, uint32_t seed);
// A float in [0, 1) from a lattice point and a seed.
float HashUnit(int32_t x, int32_t y, uint32_t seed);

// 2D gradient noise, about -1 ... 1. periodX/periodY > 0 make it repeat every that many lattice cells.
float GradientNoise(float x, float y, uint32_t seed, int32_t periodX = 0, int32_t periodY = 0);

// Fractal sum of gradient noise: octaves doubling in frequency, each `gain` times weaker.
// Normalised to about -1 ... 1. A period applies to the first octave and doubles with it.
float Fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int32_t periodX = 0, int32_t periodY = 0);

// Ridged fractal sum (sharp crests, for rock and mountain edges), about 0 ... 1.
float RidgedFbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f, int32_t periodX = 0);

// Cellular noise: distances to the nearest and second-nearest feature points (one per cell,
// cells of size 1). F2 − F1 is near 0 on the borders between cells: scales, cracked rock.
struct CellDistances {
    float f1 = 0.0f, f2 = 0.0f;
    uint32_t cell = 0;  // hash of the nearest cell, for per-cell colour variation
};
CellDistances CellNoise(float x, float y, uint32_t seed);
