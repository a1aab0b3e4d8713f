#include "gfx/pixels.h"

#include "core/fixed.h"
#include "gfx/framebuffer.h"

namespace {
// True when (x, y) lies on the current target.
inline bool OnTarget(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(FramebufferWidth) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(FramebufferHeight);
}
inline uint32_t* At(uint32_t* dst, int32_t x, int32_t y) {
    return dst + static_cast<int64_t>(y) * FramebufferWidth + x;
}

template <bool kScaled>
void Stretch(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& image, uint32_t level) {
    if (w <= 0 || h <= 0 || image.pixels.empty()) return;
    const uint32_t stepX = (static_cast<uint32_t>(image.width) * 65536u) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(image.height) * 65536u) / static_cast<uint32_t>(h);
    uint32_t accY = 0;
    for (int32_t i = 0; i < h; ++i, accY += stepY) {
        const uint32_t row = static_cast<uint32_t>(y) + static_cast<uint32_t>(i);
        if (row >= static_cast<uint32_t>(FramebufferHeight)) continue;
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(accY >> 16) * image.width;
        uint32_t* out = dst + static_cast<size_t>(row) * FramebufferWidth;
        uint32_t accX = 0;
        for (int32_t j = 0; j < w; ++j, accX += stepX) {
            const uint32_t col = static_cast<uint32_t>(x) + static_cast<uint32_t>(j);
            if (col >= static_cast<uint32_t>(FramebufferWidth)) continue;
            uint32_t p = src[accX >> 16];
            if constexpr (kScaled) p = ScaleLevel(p, level);
            out[col] = AddSaturate(out[col], p);
        }
    }
}
}  // namespace

void PutPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour) {
    if (OnTarget(x, y)) *At(dst, x, y) = colour;
}

void AddPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour) {
    if (OnTarget(x, y)) {
        uint32_t* p = At(dst, x, y);
        *p = AddSaturate(*p, colour);
    }
}

void AddImage(uint32_t* dst, int32_t x, int32_t y, const Image& image, int32_t level) {
    const uint32_t l = static_cast<uint32_t>(level) & 0xFF;
    for (int32_t r = 0; r < image.height; ++r) {
        for (int32_t c = 0; c < image.width; ++c) {
            const int32_t tx = x + c, ty = y + r;
            if (!OnTarget(tx, ty)) continue;
            uint32_t* p = At(dst, tx, ty);
            *p = AddSaturate(*p, ScaleLevel(image.pixels[static_cast<size_t>(r) * image.width + c], l));
        }
    }
}

void AddImageStretched(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& image) {
    Stretch<false>(dst, x, y, w, h, image, 0);
}

void AddImageStretchedLevel(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                            const Image& image, int32_t level) {
    Stretch<true>(dst, x, y, w, h, image, static_cast<uint32_t>(level) & 0xFF);
}

void FadeFramebuffer(uint32_t* dst, int32_t level) {
    const uint32_t l = static_cast<uint32_t>(level) & 0xFFFF;
    const int64_t n = static_cast<int64_t>(FramebufferWidth) * FramebufferHeight;
    for (int64_t i = 0; i < n; ++i) dst[i] = ScaleLevel(dst[i], l);
}

void BrightenPixels(uint32_t* dst, int32_t level, int32_t n) {
    const uint32_t g = static_cast<uint32_t>(level) & 0xFF;
    const uint32_t grey = g | (g << 8) | (g << 16) | (g << 24);
    for (int32_t i = 0; i < n; ++i) dst[i] = AddSaturate(dst[i], grey);
}
