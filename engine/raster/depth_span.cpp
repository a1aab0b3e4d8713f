// The depth-buffered textured row.
#include "engine/raster/span_run.h"
#include "engine/raster/spans.h"

using namespace raster;

void DepthTexturedSpan(double x1, double x2, double row, double u, double v, double q, double du,
                       double dv, double dq, const uint32_t* texture, uint32_t* depthBuffer, int32_t) {
    ClipSpan(x1, x2, u, v, q, du, dv, dq);
    const double p = Prestep(x1);
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    uint32_t uf = ToFix16(u + p * du), vf = ToFix16(v + p * dv), zf = ToFix16(q + p * dq);
    const uint32_t duf = ToFix16(du), dvf = ToFix16(dv), dzf = ToFix16(dq);
    uint32_t* out = run.first;
    uint32_t* cell = depthBuffer + run.cell;
    // Strictly nearer only: at equal depth the face drawn first keeps the pixel, and a depth
    // of 0xFFFFFFFF never passes even against a cleared cell.
    for (int32_t k = 0; k < run.count; ++k) {
        if (zf < cell[k]) {
            cell[k] = zf;
            out[k] = texture[SquareTexel(uf, vf)];
        }
        uf += duf;
        vf += dvf;
        zf += dzf;
    }
}
