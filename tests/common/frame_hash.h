// The hash pinned stills are compared by: FNV-1a over the bytes of the pixel words, low byte
// first, so a change in any byte of any pixel (the unshown top byte included) changes it.
#pragma once
#include <cstdint>

inline uint64_t HashFrame(const uint32_t* pixels, int count) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < count; ++i) {
        for (int s = 0; s < 32; s += 8) {
            h ^= (pixels[i] >> s) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
