// Placeholder until the JPEG decoder lands: pictures are black at their recorded size.
#include <cstddef>

#include "core/resource.h"
#include "gfx/image.h"

std::vector<uint32_t> DecodeJpeg(int32_t* width, int32_t* height, int32_t* channels, const unsigned char*, uint32_t) {
    *width = *height = *channels = 0;
    return {};
}

void LoadJpegImage(Image* image, const char* type, int id) {
    const ResourceData r = FindResourceData(type, id);
    image->width = r.width;
    image->height = r.height;
    image->pixels.assign(static_cast<size_t>(r.width) * r.height, 0u);
}

std::vector<uint32_t> LoadJpegPixels(const char* type, int id) {
    Image image;
    LoadJpegImage(&image, type, id);
    return image.pixels;
}

void LoadColorRamp(const char* type, int id, uint32_t* ramp) {
    const ResourceData r = FindResourceData(type, id);
    for (uint32_t i = 0; i < r.size / 3 && i < 256; ++i)
        ramp[i] = (uint32_t{r.bytes[3 * i]} << 16) | (uint32_t{r.bytes[3 * i + 1]} << 8) | r.bytes[3 * i + 2];
}
