/*
 * Keeps the global drawing target, a pointer and its size set together by SetDrawingTarget, and
 * the pixel block that makes its middle frame the target while it lives.
 */
#include "gfx/framebuffer.h"

#include <cstring>

uint32_t* Framebuffer = nullptr;
int32_t FramebufferWidth = 0;
int32_t FramebufferHeight = 0;

void SetDrawingTarget(uint32_t* pixels, int32_t width, int32_t height) {
    Framebuffer = pixels;
    FramebufferWidth = width;
    FramebufferHeight = height;
}

PixelBlock::PixelBlock() : block_(3 * static_cast<size_t>(kScreenPixels), 0u) {
    SetDrawingTarget(Frame(), kScreenWidth, kScreenHeight);
}

PixelBlock::~PixelBlock() {
    // A target set elsewhere since construction is kept.
    if (Framebuffer == Frame()) SetDrawingTarget(nullptr, 0, 0);
}

bool PixelBlock::Contains(const uint32_t* p, int64_t n) const {
    const uint32_t* b = block_.data();
    return p >= b && n >= 0 && p + n <= b + block_.size();
}

void ClearLetterbox() {
    if (!Framebuffer || static_cast<int64_t>(FramebufferWidth) * FramebufferHeight < kScreenPixels) return;
    std::memset(Framebuffer, 0, kLetterboxPixels * sizeof(uint32_t));
    // Starts at pixel 342 * 512 = 175104 and clears 21504, ending exactly at the frame's 196608.
    std::memset(Framebuffer + kPictureBottom * kScreenWidth, 0, kLetterboxPixels * sizeof(uint32_t));
}
