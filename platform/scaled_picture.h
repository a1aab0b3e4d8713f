// Full screen in the desktop's own mode: the 512x384 picture scaled to the screen's height at
// 4:3 (to its width on a screen narrower than that), centred, black around it. Crisp: each
// pixel repeated a whole number of times, as many as fit, and only the remaining fraction
// smoothed by the backend's scaling.
#pragma once
#include <cstdint>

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
