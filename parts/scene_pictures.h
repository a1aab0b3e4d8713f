// The scenes' shared picture steps: guards for pictures that are missing or of an unexpected
// size, and the copy of a 300-row window of a 512-wide painting into the letterbox area.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/framebuffer.h"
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

// Copies picture rows row ... row + 299 of a 512-wide picture into Framebuffer rows 42 ... 341
// as one block (the row width and destination are fixed). The scenes' pans keep the window
// inside the picture; a window that would leave it copies nothing.
inline void CopyToLetterbox(const std::vector<uint32_t>& picture, int32_t row) {
    constexpr size_t kWidth = 512, kRows = 300, kTop = 42;
    if (row < 0 || static_cast<size_t>(row) + kRows > picture.size() / kWidth) return;
    std::memcpy(Framebuffer + kTop * kWidth, picture.data() + static_cast<size_t>(row) * kWidth,
                kWidth * kRows * sizeof(uint32_t));
}
