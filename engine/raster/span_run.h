// Internal helpers shared by the span routines: the clipped run of a row and the texel index
// forms.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/fixed.h"
#include "gfx/framebuffer.h"

namespace raster {

// (uInt + 256 * vInt) mod 65536, uInt and vInt being the high halves of U and V.
inline uint32_t SquareTexel(uint32_t u, uint32_t v) {
    return ((u >> kFix16Shift) + ((v >> 8) & 0xFF00u)) & 0xFFFFu;
}
// (uInt + 1024 * vInt) mod 262144.
inline uint32_t WideTexel(uint32_t u, uint32_t v) {
    return ((u >> kFix16Shift) + ((v >> 6) & 0x3FC00u)) & 0x3FFFFu;
}

// The pixels a span writes: count > 0 pixels of the target from first.
struct Run {
    uint32_t* first = nullptr;
    size_t cell = 0;  // index of first in the target (and in a depth buffer laid out alike)
    int32_t count = 0;
};

// Turns the clipped ends of a span into its run: columns trunc(x1) ... trunc(x2) - 1 of row
// trunc(row). Returns false when the span is empty or its row is off the target. Ends beyond
// the 32-bit range wrap in truncation; a run that then leaves the row is dropped as well.
inline bool SpanRun(double x1, double x2, double row, Run* run) {
    const int64_t c1 = TruncToInt32(x1);
    const int64_t c2 = TruncToInt32(x2);
    const int64_t n = c2 - c1;
    if (n < 1) return false;
    if (!(row >= 0.0 && row < static_cast<double>(FramebufferHeight))) return false;
    if (c1 < 0 || c2 > static_cast<int64_t>(FramebufferWidth) - 1) return false;
    run->cell = static_cast<size_t>(TruncToInt32(row)) * static_cast<size_t>(FramebufferWidth) +
                static_cast<size_t>(c1);
    run->first = Framebuffer + run->cell;
    run->count = static_cast<int32_t>(n);
    return true;
}

// 1 - trunc(x) as a double: the whole-pixel step that moves a negative coordinate to just
// past 0. Wraps like the truncation itself for coordinates beyond the 32-bit range.
inline double StepsPastZero(double x) {
    return static_cast<double>(static_cast<int32_t>(1u - static_cast<uint32_t>(TruncToInt32(x))));
}

// Clips a span of three interpolated values at the target's edges: x2 down to the last
// column, and a start left of column 0 moved on by 1 - x1 pixels, the values with it.
inline void ClipSpan(double& x1, double& x2, double& a, double& b, double& c, double da, double db, double dc) {
    if (x2 > static_cast<double>(FramebufferWidth - 1)) x2 = static_cast<double>(FramebufferWidth - 1);
    if (x1 < 0.0) {
        const double t = 1.0 - x1;
        a += t * da;
        b += t * db;
        c += t * dc;
        x1 += t;
    }
}

// trunc(x + 1) - x: the distance from x to the next sampling point.
inline double Prestep(double x) { return static_cast<double>(TruncToInt32(x + 1.0)) - x; }

}  // namespace raster
