/*
 * Writes a picture of 32-bit pixels into the middle of a surface that may have another depth.
 * CopyCentred picks a row converter from the depth, takes the picture's origin from CentreIn,
 * clips to the surface and converts row by row. The converters do no clipping, so their caller
 * must pass a count that fits both rows.
 */
#include "platform/pixel_convert.h"

#include <algorithm>
#include <cstring>

void ConvertRow555(const uint32_t* src, uint8_t* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t v = ToRgb555(src[i]);
        // Copied as bytes, so dst needs no 16-bit alignment.
        std::memcpy(dst + 2 * i, &v, 2);
    }
}

void ConvertRow565(const uint32_t* src, uint8_t* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t v = ToRgb565(src[i]);
        std::memcpy(dst + 2 * i, &v, 2);
    }
}

void ConvertRow24(const uint32_t* src, uint8_t* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t p = src[i];
        dst[3 * i] = static_cast<uint8_t>(p);
        dst[3 * i + 1] = static_cast<uint8_t>(p >> 8);
        dst[3 * i + 2] = static_cast<uint8_t>(p >> 16);
    }
}

void ConvertRow32(const uint32_t* src, uint8_t* dst, int32_t n) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
}

CentredOrigin CentreIn(const SurfaceView& s, int32_t width, int32_t height) {
    // The shift rounds a negative difference down: a 511-pixel surface and a 512-pixel picture
    // give -1, where / 2 would give 0.
    return {(s.width - width) >> 1, (s.height - height) >> 1};
}

void CopyCentred(const SurfaceView& s, const uint32_t* picture, int32_t width, int32_t height) {
    void (*convert)(const uint32_t*, uint8_t*, int32_t) = nullptr;
    switch (s.bits) {
        case 16: convert = s.greenMask == 0x3E0 ? ConvertRow555 : ConvertRow565; break;
        case 24: convert = ConvertRow24; break;
        case 32: convert = ConvertRow32; break;
        default: return;
    }
    const int32_t bytes = s.bits / 8;
    const CentredOrigin o = CentreIn(s, width, height);
    // Rows and columns of the picture that fall inside the surface.
    const int32_t c0 = std::max(0, -o.x), c1 = std::min(width, s.width - o.x);
    // With 300 surface rows and 384 picture rows, o.y is -42 and rows 42 to 341 are copied.
    const int32_t r0 = std::max(0, -o.y), r1 = std::min(height, s.height - o.y);
    if (c0 >= c1) return;
    for (int32_t r = r0; r < r1; ++r) {
        uint8_t* dst = s.pixels + static_cast<int64_t>(o.y + r) * s.pitch + static_cast<int64_t>(o.x + c0) * bytes;
        convert(picture + static_cast<int64_t>(r) * width + c0, dst, c1 - c0);
    }
}
