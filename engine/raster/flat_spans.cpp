// Flat and Gouraud rows.
#include <algorithm>

#include "engine/raster/render_modes.h"
#include "engine/raster/span_run.h"
#include "engine/raster/spans.h"

using namespace raster;

void FlatSpan(double x1, double x2, double row, uint32_t colour, int32_t renderLevel) {
    if (x1 < 0.0) x1 = 0.0;
    if (x2 >= static_cast<double>(FramebufferWidth)) x2 = static_cast<double>(FramebufferWidth - 1);
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    uint32_t* out = run.first;
    if (renderLevel == Replace) {
        std::fill(out, out + run.count, colour);
    } else {
        for (int32_t k = 0; k < run.count; ++k) out[k] = AddSaturate(out[k], colour);
    }
}

void GouraudSpan(double x1, double x2, double row, double i, double di, const uint32_t* colorRamp,
                 int32_t renderLevel) {
    // The shade is presampled before the left clip, which then moves it by whole pixels.
    i += Prestep(x1) * di;
    if (x1 < 0.0) {
        const double k = StepsPastZero(x1);
        i += k * di;
        x1 += k;
    }
    if (x2 > static_cast<double>(FramebufferWidth - 1)) x2 = static_cast<double>(FramebufferWidth - 1);
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    uint32_t* out = run.first;
    // The shade stays a double so that rounding does not build up along the row; only the
    // lookup truncates it, and the low byte wraps around the ramp.
    if (renderLevel == Replace) {
        for (int32_t k = 0; k < run.count; ++k, i += di) out[k] = colorRamp[TruncToInt32(i) & 0xFF];
    } else {
        for (int32_t k = 0; k < run.count; ++k, i += di)
            out[k] = AddSaturate(out[k], colorRamp[TruncToInt32(i) & 0xFF]);
    }
}
