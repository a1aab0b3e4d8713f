/*
 * Fits a picture onto a screen and enlarges it in software. FitPicture chooses the size, the
 * centring and the whole factor, and PictureScaler::Scale takes that result and fills the fitted
 * area, while RepeatPixels does a plain enlargement by a whole factor. Scale builds no enlarged
 * picture in between: Taps folds repetition and stretch into one table per direction, and output
 * rows are blended from two picture rows already stretched across. Tables and row buffers stay in
 * the object between calls, so calls on one PictureScaler must not overlap.
 */
#include "platform/scaled_picture.h"

#include <algorithm>

#include "core/fixed.h"

// A 512x384 picture on a 1920x1080 screen gets 1080 * 512 / 384 = 1440 columns, so x is 240, y is
// 0 and whole is 2. A size of zero or less gives an empty fit, which Scale ignores.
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

namespace {
// a and b blended per byte, b with weight w of 256.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
    // The weights add up to 256, so a byte's sum is at most 255 * 256 and cannot carry into the
    // byte above; w must not exceed 256.
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t xg = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | xg;
}
}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int32_t size, int32_t whole, int32_t outSize) {
    // Output pixel i samples the enlarged picture at its centre; between two enlarged pixels that
    // come from one pixel of the picture there is nothing to blend.
    std::vector<Tap> taps(static_cast<size_t>(outSize));
    const double step = static_cast<double>(size) * whole / outSize;
    for (int32_t i = 0; i < outSize; ++i) {
        const double p = (i + 0.5) * step - 0.5;
        const double below = p < 0 ? 0 : p;
        const int32_t e = TruncToInt32(below);
        // With size 512, whole 2 and outSize 1440, i = 2 gives p = 1.28 and e = 1, so first is 0,
        // second is 1 and the weight is 71. The clamp keeps the last samples inside the picture.
        const int32_t first = std::min(e / whole, size - 1), second = std::min((e + 1) / whole, size - 1);
        const uint32_t weight = first == second ? 0 : static_cast<uint32_t>(TruncToInt32((below - e) * 256 + 0.5));
        taps[static_cast<size_t>(i)] = {first, second, std::min<uint32_t>(weight, 256)};
    }
    return taps;
}

void PictureScaler::Scale(const uint32_t* pixels, int32_t width, int32_t height, const ScaledPicture& fit,
                          uint32_t* out) {
    if (fit.width <= 0 || fit.height <= 0) return;
    if (width != width_ || height != height_ || fit.width != outWidth_ || fit.height != outHeight_ ||
        fit.whole != whole_) {
        width_ = width;
        height_ = height;
        outWidth_ = fit.width;
        outHeight_ = fit.height;
        whole_ = fit.whole;
        columns_ = Taps(width, fit.whole, fit.width);
        rows_ = Taps(height, fit.whole, fit.height);
        upper_.assign(static_cast<size_t>(fit.width), 0);
        lower_.assign(static_cast<size_t>(fit.width), 0);
    }
    auto across = [&](int32_t row, std::vector<uint32_t>& into) {
        const uint32_t* src = pixels + int64_t{row} * width;
        for (int32_t x = 0; x < fit.width; ++x) {
            const Tap& t = columns_[static_cast<size_t>(x)];
            into[static_cast<size_t>(x)] = t.weight ? Blend(src[t.first], src[t.second], t.weight) : src[t.first];
        }
    };
    // Row numbers start afresh on each call, because the buffers still hold the previous picture's
    // pixels.
    int32_t upperRow = -1, lowerRow = -1;
    for (int32_t y = 0; y < fit.height; ++y) {
        const Tap& t = rows_[static_cast<size_t>(y)];
        if (t.first != upperRow) {
            if (t.first == lowerRow) {
                std::swap(upper_, lower_);  // the row below is now the row above
                // After the swap lower_ holds an older row, so it must not be taken for a valid
                // one.
                lowerRow = -1;
            } else {
                across(t.first, upper_);
            }
            upperRow = t.first;
        }
        uint32_t* dst = out + int64_t{y} * fit.width;
        if (!t.weight) {
            std::copy(upper_.begin(), upper_.end(), dst);
            continue;
        }
        if (t.second != lowerRow) {
            across(t.second, lower_);
            lowerRow = t.second;
        }
        for (int32_t x = 0; x < fit.width; ++x)
            dst[x] = Blend(upper_[static_cast<size_t>(x)], lower_[static_cast<size_t>(x)], t.weight);
    }
}
