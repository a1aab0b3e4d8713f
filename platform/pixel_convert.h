// Conversions of 0xXXRRGGBB pictures into a full-screen surface of 16, 24 or 32 bits per pixel,
// the picture centred in the surface.
#pragma once
#include <cstdint>

// A screen surface as the copy sees it.
struct SurfaceView {
    uint8_t* pixels = nullptr;  // top-left byte
    int32_t width = 0;          // pixels
    int32_t height = 0;         // rows
    int32_t pitch = 0;          // bytes from one row to the next
    int32_t bits = 0;           // bits per pixel: 16, 24 or 32 (others are not written)
    uint32_t greenMask = 0;     // 16 bits: 0x3E0 means 5-5-5, anything else 5-6-5
};

// One pixel at 16 bits: the top five bits of red, green (six at 5-6-5) and blue.
constexpr uint16_t ToRgb555(uint32_t p) {
    return static_cast<uint16_t>(((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}
constexpr uint16_t ToRgb565(uint32_t p) {
    return static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

// One row of n pixels; dst receives exactly n pixels of its depth (24 bits: bytes blue, green,
// red; 32 bits: the whole word, top byte included).
void ConvertRow555(const uint32_t* src, uint8_t* dst, int32_t n);
void ConvertRow565(const uint32_t* src, uint8_t* dst, int32_t n);
void ConvertRow24(const uint32_t* src, uint8_t* dst, int32_t n);
void ConvertRow32(const uint32_t* src, uint8_t* dst, int32_t n);

// Where the top-left picture pixel lands: ((surface - picture) >> 1) in each direction.
struct CentredOrigin {
    int32_t x, y;
};
CentredOrigin CentreIn(const SurfaceView& surface, int32_t width, int32_t height);

// Copies the width x height picture centred into the surface, converted to its depth. Only the
// picture's pixels are written; a picture larger than the surface is cut to it.
void CopyCentred(const SurfaceView& surface, const uint32_t* picture, int32_t width, int32_t height);
