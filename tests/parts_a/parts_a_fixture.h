// Shared set-up of the scene tests: a fresh drawing target and a steady 60 fps frame clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "gfx/framebuffer.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { FrameSeconds = 1.0 / 60; }
    void TearDown() override { FrameSeconds = 0.0; }

    // The 512 x 384 target, zero-filled, with a spare frame before and after it.
    PixelBlock block;

    uint32_t Pixel(int x, int y) const { return block.Frame()[y * 512 + x]; }
    // True when every pixel of the spare frames around the target is still 0.
    bool SparesUntouched() const {
        const uint32_t* frame = block.Frame();
        for (int i = 1; i <= kScreenPixels; ++i)
            if (frame[-i] != 0 || frame[kScreenPixels - 1 + i] != 0) return false;
        return true;
    }
};

// The seed that makes the next draw of the shared generator return 0.
inline uint32_t SeedBeforeZeroDraw() {
    // Invert seed * 214013 + 2531011 = 0 (mod 2^32); 214013 is odd, so it has an inverse.
    uint32_t inv = 214013u;
    for (int i = 0; i < 5; ++i) inv *= 2u - 214013u * inv;  // Newton steps double the good bits
    return (0u - 2531011u) * inv;
}
