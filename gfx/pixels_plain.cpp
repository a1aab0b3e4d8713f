// The plain form of the pixel loops: one pixel at a time, byte by byte.
#include "core/fixed.h"
#include "gfx/pixel_runs.h"

namespace {
// A run of zero or fewer pixels leaves the loop untouched, which the packed form relies on when it
// hands over an empty tail.
void Scale(uint32_t* p, int64_t n, uint32_t level) {
    for (int64_t i = 0; i < n; ++i) p[i] = ScaleLevel(p[i], level);
}

// The multiplication copies the grey into all four bytes, so 0x40 becomes 0x40404040. Grey must
// not exceed 255, or its upper bits spill into the neighbouring bytes.
void AddGrey(uint32_t* p, int64_t n, uint32_t grey) {
    const uint32_t g = grey * 0x01010101u;
    for (int64_t i = 0; i < n; ++i) p[i] = AddSaturate(p[i], g);
}

void AddScaled(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t level) {
    for (int64_t i = 0; i < n; ++i) dst[i] = AddSaturate(dst[i], ScaleLevel(src[i], level));
}

// Positions are 16.16, so starting at 0 with a step of 0x8000 reads columns 0, 0, 1, 1. Nothing is
// clamped: the caller keeps every position inside src.
void AddStretched(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step) {
    for (int64_t i = 0; i < n; ++i, acc += step) dst[i] = AddSaturate(dst[i], src[acc >> kFix16Shift]);
}

void AddStretchedScaled(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step,
                        uint32_t level) {
    for (int64_t i = 0; i < n; ++i, acc += step)
        dst[i] = AddSaturate(dst[i], ScaleLevel(src[acc >> kFix16Shift], level));
}

void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA, uint32_t levelB) {
    for (int64_t i = 0; i < n; ++i) dst[i] = AddSaturate(ScaleLevel(a[i], levelA), ScaleLevel(b[i], levelB));
}

void CopyStretched(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step, uint32_t last) {
    for (int64_t i = 0; i < n; ++i, acc += step) {
        const uint32_t column = acc >> kFix16Shift;
        // Columns past the end repeat the last one: with last 3, column 5 reads pixel 3.
        dst[i] = src[column < last ? column : last];
    }
}
}  // namespace

const PixelRuns kPlainRuns = {"plain",   Scale,    AddGrey, AddScaled, AddStretched, AddStretchedScaled,
                              CrossFade, CopyStretched};
