#include "platform/scaled_picture.h"

#include <algorithm>

ScaledPicture FitPicture(int32_t screenWidth, int32_t screenHeight, int32_t pictureWidth, int32_t pictureHeight) {
    ScaledPicture s;
    if (screenWidth <= 0 || screenHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return s;
    // The screen's height at the picture's shape, unless that is wider than the screen.
    const int64_t widthAtHeight = int64_t{screenHeight} * pictureWidth / pictureHeight;
    if (widthAtHeight <= screenWidth) {
        s.width = static_cast<int32_t>(widthAtHeight);
        s.height = screenHeight;
    } else {
        s.width = screenWidth;
        s.height = static_cast<int32_t>(int64_t{screenWidth} * pictureHeight / pictureWidth);
    }
    s.x = (screenWidth - s.width) / 2;
    s.y = (screenHeight - s.height) / 2;
    s.whole = std::max<int32_t>(1, std::min(s.width / pictureWidth, s.height / pictureHeight));
    return s;
}

void RepeatPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t k, uint32_t* out) {
    const int64_t outWidth = int64_t{width} * k;
    for (int32_t r = 0; r < height; ++r) {
        uint32_t* row = out + r * k * outWidth;
        for (int32_t c = 0; c < width; ++c) std::fill_n(row + c * k, k, pixels[int64_t{r} * width + c]);
        for (int32_t d = 1; d < k; ++d) std::copy(row, row + outWidth, row + d * outWidth);
    }
}
