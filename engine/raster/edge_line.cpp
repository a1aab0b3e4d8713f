// Antialiased edge lines in 24.8 fixed point.
#include <utility>

#include "core/fixed.h"
#include "engine/raster/edge_line.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"

namespace {

// g in red, green and blue.
inline uint32_t Grey(uint32_t g) { return g * 0x10101u; }

// Steps the fixed-point position pos by slope once per line in [first, end), calling
// plot(line, pos) for the lines that lie inside [0, limit). Lines before 0 are skipped with one
// multiply, which wraps exactly like the additions it replaces; lines past limit draw nothing.
template <typename Plot>
void StepLines(int32_t first, int32_t end, int32_t limit, int32_t pos, int32_t slope, Plot plot) {
    if (end > limit) end = limit;
    if (end <= 0 || first >= end) return;
    uint32_t at = static_cast<uint32_t>(pos);
    if (first < 0) {
        at += static_cast<uint32_t>(-static_cast<int64_t>(first)) * static_cast<uint32_t>(slope);
        first = 0;
    }
    for (int32_t line = first; line < end; ++line) {
        plot(line, static_cast<int32_t>(at));
        at += static_cast<uint32_t>(slope);
    }
}

}  // namespace

void DrawEdgeLine(ScreenVertex p, ScreenVertex q) {
    if (p.screenY > q.screenY) std::swap(p, q);
    const double dy = q.screenY - p.screenY;
    int32_t slope = TruncToInt32(kFix8One * (q.screenX - p.screenX) / dy);
    if (dy >= 1.0 && slope >= -kFix8One && slope <= kFix8One) {
        // By rows: x is taken at each row's lower edge (height row + 1).
        const int32_t x = TruncToInt32(static_cast<double>(TruncToInt32(kFix8One * p.screenX)) +
                                       (static_cast<double>(TruncToInt32(p.screenY + 1.0)) - p.screenY) * slope);
        StepLines(TruncToInt32(p.screenY), TruncToInt32(q.screenY), FramebufferHeight, x, slope,
                  [](int32_t row, int32_t at) {
                      const uint32_t f = static_cast<uint32_t>(at) & 0xFFu;
                      const int32_t column = at >> kFix8Shift;  // at most 2^23 either way
                      AddPixel(Framebuffer, column, row, Grey(255 - f));
                      AddPixel(Framebuffer, column + 1, row, Grey(f));
                  });
        return;
    }
    // By columns: flatter than 45 degrees, or less than a row tall; y is taken at x = column + 1.
    if (p.screenX > q.screenX) std::swap(p, q);
    slope = TruncToInt32(kFix8One * (q.screenY - p.screenY) / (q.screenX - p.screenX));
    const int32_t y = TruncToInt32(static_cast<double>(TruncToInt32(kFix8One * p.screenY)) +
                                   (static_cast<double>(TruncToInt32(p.screenX + 1.0)) - p.screenX) * slope);
    StepLines(TruncToInt32(p.screenX), TruncToInt32(q.screenX), FramebufferWidth, y, slope,
              [](int32_t column, int32_t at) {
                  const uint32_t f = static_cast<uint32_t>(at) & 0xFFu;
                  const int32_t row = at >> kFix8Shift;
                  AddPixel(Framebuffer, column, row, Grey(255 - f));
                  AddPixel(Framebuffer, column, row + 1, Grey(f));
              });
}
