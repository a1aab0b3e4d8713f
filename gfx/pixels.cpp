/*
 * Implements the 2D drawing operations as a thin layer over the pixel loops: it settles clipping,
 * masks levels and sets 16.16 start positions, then hands runs of pixels to the form
 * ActivePixelRuns returns. Single pixels and the unscaled picture copy bypass those loops. Image
 * operations clip once per call with Visible and then issue one run per visible row, whereas the
 * fade, brighten and cross-fade issue a single run with no clipping, so their buffers must hold
 * the whole length.
 */
#include "gfx/pixels.h"

#include <algorithm>
#include <cstring>

#include "core/fixed.h"
#include "gfx/framebuffer.h"
#include "gfx/pixel_runs.h"

std::span<const PixelRuns* const> AvailablePixelRuns() {
    // Order matters, because ActivePixelRuns takes the last entry. The array is static so that the
    // returned span stays valid after the call.
    static constexpr const PixelRuns* kForms[] = {
        &kPlainRuns,
#if defined(HARVELA_HAVE_SSE2)
        &kSse2Runs,
#endif
    };
    return kForms;
}

const PixelRuns& ActivePixelRuns() { return *AvailablePixelRuns().back(); }

namespace {
// True when (x, y) lies on the current target.
inline bool OnTarget(int32_t x, int32_t y) {
    // A negative coordinate turns into a huge unsigned value (-1 becomes 4294967295), so one
    // comparison per axis rejects both sides.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(FramebufferWidth) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(FramebufferHeight);
}
inline uint32_t* At(uint32_t* dst, int64_t x, int64_t y) { return dst + y * FramebufferWidth + x; }

// The part [first, last) of 0 ... length - 1 whose offset from pos lands on 0 ... size - 1.
// Any offset outside it compares, as unsigned 32-bit, as not below size, so the clipped
// operations skip exactly these and the rest.
struct Range {
    int64_t first, last;
    bool Empty() const { return first >= last; }
};
// With size 512, pos -10 and length 50 give [10, 50), and pos 500 gives [0, 12). Widening before
// the negation keeps the lowest int32_t from overflowing. A run wholly outside, or a length of
// zero or less, comes out Empty.
inline Range Visible(int32_t pos, int32_t length, int32_t size) {
    return {std::max<int64_t>(0, -static_cast<int64_t>(pos)),
            std::min<int64_t>(length, static_cast<int64_t>(size) - pos)};
}

template <bool kScaled>
void Stretch(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& image, uint32_t level) {
    // A zero or negative size would divide by zero or draw nothing.
    if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) return;
    // The division rounds down, so while the product fits 32 bits, (w - 1) * stepX stays below the
    // image width in 16.16 and the last sample needs no clamp. An image 100 wide drawn 200 wide
    // steps half a texel per pixel.
    const uint32_t stepX = (static_cast<uint32_t>(image.width) * kFix16One) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(image.height) * kFix16One) / static_cast<uint32_t>(h);
    const Range rows = Visible(y, h, FramebufferHeight);
    const Range cols = Visible(x, w, FramebufferWidth);
    if (rows.Empty() || cols.Empty()) return;
    const PixelRuns& runs = ActivePixelRuns();
    const int32_t n = static_cast<int32_t>(cols.last - cols.first);
    // Skipped rows and columns still advance the accumulators.
    const uint32_t accX = static_cast<uint32_t>(cols.first) * stepX;
    uint32_t accY = static_cast<uint32_t>(rows.first) * stepY;
    for (int64_t i = rows.first; i < rows.last; ++i, accY += stepY) {
        // The whole part of accY picks the source row, so magnifying reads the same row for
        // several output rows.
        const uint32_t* src = image.pixels.data() + static_cast<int64_t>(accY >> kFix16Shift) * image.width;
        uint32_t* out = At(dst, x + cols.first, y + i);
        if constexpr (kScaled)
            runs.addStretchedScaled(out, src, n, accX, stepX, level);
        else
            runs.addStretched(out, src, n, accX, stepX);
    }
}
}  // namespace

void PutPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour) {
    if (OnTarget(x, y)) *At(dst, x, y) = colour;
}

void AddPixel(uint32_t* dst, int32_t x, int32_t y, uint32_t colour) {
    if (OnTarget(x, y)) {
        uint32_t* p = At(dst, x, y);
        *p = AddSaturate(*p, colour);
    }
}

void AddImage(uint32_t* dst, int32_t x, int32_t y, const Image& image, int32_t level) {
    const Range rows = Visible(y, image.height, FramebufferHeight);
    const Range cols = Visible(x, image.width, FramebufferWidth);
    if (rows.Empty() || cols.Empty()) return;
    const PixelRuns& runs = ActivePixelRuns();
    const uint32_t l = static_cast<uint32_t>(level) & 0xFF;
    const int32_t n = static_cast<int32_t>(cols.last - cols.first);
    // The clipped offsets apply to both sides: skipping cols.first pixels on the target skips as
    // many in the source row, keeping the two aligned.
    for (int64_t r = rows.first; r < rows.last; ++r)
        runs.addScaled(At(dst, x + cols.first, y + r), image.pixels.data() + r * image.width + cols.first, n, l);
}

void AddImageStretched(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Image& image) {
    // The unscaled instantiation never reads the level, so the 0 has no effect.
    Stretch<false>(dst, x, y, w, h, image, 0);
}

void AddImageStretchedLevel(uint32_t* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                            const Image& image, int32_t level) {
    Stretch<true>(dst, x, y, w, h, image, static_cast<uint32_t>(level) & 0xFF);
}

// Level 256 leaves bytes unchanged and 128 halves them: 200 * 128 >> 8 is 100.
void FadeFramebuffer(uint32_t* dst, int32_t level) {
    const int64_t n = static_cast<int64_t>(FramebufferWidth) * FramebufferHeight;
    ActivePixelRuns().scale(dst, n, static_cast<uint32_t>(level) & 0xFFFF);
}

void BrightenPixels(uint32_t* dst, int32_t level, int32_t n) {
    ActivePixelRuns().addGrey(dst, n, static_cast<uint32_t>(level) & 0xFF);
}

// The two levels sum to 255, so the byte sums cannot saturate. At level 128, bytes 200 and 100
// give 100 + 49 = 149.
void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, int32_t level) {
    const uint32_t l = static_cast<uint32_t>(level) & 0xFF;
    ActivePixelRuns().crossFade(dst, a, b, n, l, 255 - l);
}

void CopyToPictureArea(uint32_t* dst, const std::vector<uint32_t>& picture, int32_t row) {
    // The sign test must precede the cast to size_t. Dividing the size counts whole rows only, so
    // a 600-row picture accepts rows 0 to 300.
    if (row < 0 || static_cast<size_t>(row) + kPictureRows > picture.size() / kScreenWidth) return;
    std::memcpy(PictureArea(dst), picture.data() + static_cast<size_t>(row) * kScreenWidth,
                kPicturePixels * sizeof(uint32_t));
}

void ZoomToPictureArea(uint32_t* dst, const std::vector<uint32_t>& picture, int32_t width, int32_t height,
                       double zoom, int32_t rowOffset) {
    if (width <= 0 || height <= 0 || picture.size() < static_cast<size_t>(width) * height) return;
    // zoom must not be zero. Zoom 2 gives s = 0.5, so with rowOffset 0 sampling starts at texel
    // (384, 225) and moves half a texel per pixel.
    const double s = 1 / zoom;
    // A window of 512 s x 300 s texels about texel (512, 300 + rowOffset), in 16.16 steps.
    const uint32_t startU = ToFix16(512 - 256 * s);
    uint32_t v = ToFix16(300 - 150 * s + rowOffset);
    const uint32_t step = ToFix16(s);
    const PixelRuns& runs = ActivePixelRuns();
    // Neither subtraction can wrap, since sizes below 1 have already returned.
    const uint32_t lastRow = static_cast<uint32_t>(height - 1), lastColumn = static_cast<uint32_t>(width - 1);
    uint32_t* out = PictureArea(dst);
    for (int32_t row = 0; row < kPictureRows; ++row, v += step, out += kScreenWidth) {
        // The scenes' zooms keep the window inside the picture; the clamps only guard the array.
        const uint32_t texRow = std::min(v >> kFix16Shift, lastRow);
        runs.copyStretched(out, picture.data() + static_cast<size_t>(texRow) * width, kScreenWidth, startU, step,
                           lastColumn);
    }
}
