// The one frame hash of the project: 64-bit FNV-1a over the bytes of the pixel words, each word
// low byte first (the memory order on the show's little-endian targets), top byte included, so a
// change in any byte of any pixel changes it. The capture tool's --hashes lines and the tests'
// fingerprints both come from here. Header-only and free of the show, so that nothing gains a
// dependency by using it.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint64_t kFrameHashBasis = 14695981039346656037ull;
constexpr uint64_t kFrameHashPrime = 1099511628211ull;

// FNV-1a is one serial chain of multiplies; the four byte steps of a word are unrolled so the
// loop carries nothing but that chain.
inline uint64_t HashFrame(const uint32_t* pixels, size_t count) {
    uint64_t h = kFrameHashBasis;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t w = pixels[i];
        h = (h ^ (w & 0xFF)) * kFrameHashPrime;
        h = (h ^ ((w >> 8) & 0xFF)) * kFrameHashPrime;
        h = (h ^ ((w >> 16) & 0xFF)) * kFrameHashPrime;
        h = (h ^ (w >> 24)) * kFrameHashPrime;
    }
    return h;
}
