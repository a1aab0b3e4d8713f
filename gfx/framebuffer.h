// The drawing target every renderer and 2D operation writes to, and the pixel block behind it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels are 0xXXRRGGBB words (bytes B, G, R, X in memory); the top byte carries no colour.
extern uint32_t* Framebuffer;     // top-left pixel of the current target, rows without gaps
extern int32_t FramebufferWidth;  // pixels per row of the current target
extern int32_t FramebufferHeight; // rows of the current target

constexpr int32_t kScreenWidth = 512;
constexpr int32_t kScreenHeight = 384;
constexpr int32_t kScreenPixels = kScreenWidth * kScreenHeight;

// Points the drawing target at another pixel array (scene seven's arm screen) or back.
void SetDrawingTarget(uint32_t* pixels, int32_t width, int32_t height);

// The zero-filled block of three 512x384 frames whose middle third is the show's target:
// the spare frames before and after catch writes that miss the target by less than a frame.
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
    std::vector<uint32_t> block_;
};
