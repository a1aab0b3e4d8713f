// The scenes' guards for pictures that are missing or of an unexpected size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image.h"

// A missing or odd-sized picture becomes black at the size the scene reads, so no reader
// ever leaves its array.
inline void EnsurePixels(std::vector<uint32_t>& pixels, size_t n) {
    if (pixels.size() != n) pixels.assign(n, 0u);
}

inline void EnsureImage(Image& image, int32_t w, int32_t h) {
    if (image.width != w || image.height != h || image.pixels.size() != static_cast<size_t>(w) * h) {
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, 0u);
    }
}
