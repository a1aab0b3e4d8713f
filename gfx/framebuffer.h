// The drawing target every renderer and 2D operation writes to, and the pixel block behind it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx/line_pixels.h"

// Pixels are 0xXXRRGGBB words (bytes B, G, R, X in memory); the top byte carries no colour.
extern uint32_t* Framebuffer;     // top-left pixel of the current target, rows without gaps
extern int32_t FramebufferWidth;  // pixels per row of the current target
extern int32_t FramebufferHeight; // rows of the current target

constexpr int32_t kScreenWidth = 512;
constexpr int32_t kScreenHeight = 384;
constexpr int32_t kScreenPixels = kScreenWidth * kScreenHeight;

// The show's picture is the 300-row band from row 42 of the 512 x 384 frame; the 42-row bands
// above and below it are the letterbox, cleared by every scene.
constexpr int32_t kPictureTop = 42;
constexpr int32_t kPictureRows = 300;
constexpr int32_t kPictureBottom = kPictureTop + kPictureRows;  // first row of the lower band
constexpr int32_t kPicturePixels = kScreenWidth * kPictureRows;
constexpr int32_t kLetterboxPixels = kScreenWidth * kPictureTop;

// The first pixel of the picture area of a 512 x 384 frame.
inline uint32_t* PictureArea(uint32_t* frame) { return frame + kPictureTop * kScreenWidth; }

// Clears the letterbox bands of the 512 x 384 Framebuffer; a smaller target (a retargeted
// picture) is left alone rather than written past its end.
void ClearLetterbox();

// Points the drawing target at another pixel array (scene seven's arm screen) or back.
void SetDrawingTarget(uint32_t* pixels, int32_t width, int32_t height);

// The zero-filled block of three 512x384 frames whose middle third is the show's target:
// the spare frames before and after catch writes that miss the target by less than a frame.
// Every row of the frame starts on a cache line (LinePixels).
class PixelBlock {
public:
    PixelBlock();                  // allocates, zero-fills and makes the middle frame the target
    ~PixelBlock();                 // leaves the target pointing nowhere if it pointed here
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    uint32_t* Frame() { return block_.data() + kScreenPixels; }
    const uint32_t* Frame() const { return block_.data() + kScreenPixels; }
    // True when [p, p + n) lies inside the whole block.
    bool Contains(const uint32_t* p, int64_t n) const;

private:
    LinePixels block_;
};
