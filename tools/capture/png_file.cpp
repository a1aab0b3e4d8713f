/*
 * Writes and reads 8-bit RGB PNG files through libpng, converting to and from 32-bit pixel words
 * with red in bits 16 to 23, green in 8 to 15 and blue in the low byte. The top byte is dropped on
 * writing and is zero after reading. In both functions a libpng error jumps back to the setjmp
 * point, which frees the libpng structures and returns false.
 */
#include "tools/capture/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

// The stream stays open and remains the caller's to close, whatever the result.
bool WritePng(std::FILE* f, const uint32_t* pixels, int32_t width, int32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a jump back never skips its construction and the early return still
    // frees it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // Level 3 of zlib: most of the size of level 9 at a fraction of the time, for frame runs.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            // The casts keep the low eight bits: 0x00FF8040 becomes the bytes FF, 80, 40.
            row[3 * x + 0] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes may still sit in the stdio buffer, so a full disk can show up only at this flush.
    return std::fflush(f) == 0 && !std::ferror(f);
}

bool ReadPng(const std::string& path, int32_t* width, int32_t* height, std::vector<uint32_t>* pixels) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    std::vector<png_byte> row;
    // The handles are set before this point and not changed after it, so they are still valid when
    // an error jumps back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // Palette, grey, alpha and 16-bit images are refused rather than converted, because the row
    // buffer and the loop below assume three bytes per pixel.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    *width = static_cast<int32_t>(png_get_image_width(png, info));
    *height = static_cast<int32_t>(png_get_image_height(png, info));
    row.resize(static_cast<size_t>(*width) * 3);
    pixels->assign(static_cast<size_t>(*width) * *height, 0);
    // An error in a later row returns false with the size already set and the pixels partly
    // filled, so use the outputs only after true.
    for (int32_t y = 0; y < *height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int32_t x = 0; x < *width; ++x)
            (*pixels)[static_cast<size_t>(y) * *width + x] =
                (uint32_t{row[3 * x]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
