// Full screen in the desktop's own mode: the 512x384 picture scaled to the screen's height at
// 4:3 (to its width on a screen narrower than that), centred, black around it. Crisp: each
// pixel repeated a whole number of times, as many as fit, and only the remaining fraction
// smoothed by the backend's scaling.
#pragma once
#include <cstdint>
#include <vector>

struct ScaledPicture {
    int32_t x = 0, y = 0;           // top-left on the screen
    int32_t width = 0, height = 0;  // on the screen
    int32_t whole = 1;              // the whole-pixel factor, at least 1
    // The picture enlarged by whole is exactly its size on the screen: no smoothing needed.
    bool Exact(int32_t pictureWidth, int32_t pictureHeight) const {
        return width == pictureWidth * whole && height == pictureHeight * whole;
    }
};

// Where a pictureWidth x pictureHeight picture goes on a screen of that size.
ScaledPicture FitPicture(int32_t screenWidth, int32_t screenHeight, int32_t pictureWidth, int32_t pictureHeight);

// Each pixel of a width x height picture repeated k times across and down into out, which holds
// width * k x height * k pixels, rows top to bottom.
void RepeatPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t k, uint32_t* out);

// The same in software for a backend without a fast smoothing stretch: the picture with each
// pixel repeated fit.whole times, then stretched linearly to fit's size, so only the pixels where
// two of the picture's own meet are blended (per byte, 8-bit weights). The tables are made once
// per size; a frame is a few additions per pixel.
class PictureScaler {
public:
    // Writes fit.width x fit.height pixels to out, rows top to bottom.
    void Scale(const uint32_t* pixels, int32_t width, int32_t height, const ScaledPicture& fit, uint32_t* out);

private:
    struct Tap {
        int32_t first, second;  // the picture's pixels (columns or rows) either side
        uint32_t weight;        // of the second, 0 ... 256
    };
    static std::vector<Tap> Taps(int32_t size, int32_t whole, int32_t outSize);
    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> upper_, lower_;  // two picture rows stretched across
    int32_t width_ = 0, height_ = 0, outWidth_ = 0, outHeight_ = 0, whole_ = 0;
};
