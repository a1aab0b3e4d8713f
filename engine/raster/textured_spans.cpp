// Affine and perspective-correct textured rows.
#include "engine/raster/render_modes.h"
#include "engine/raster/span_run.h"
#include "engine/raster/spans.h"

using namespace raster;

namespace {

// Steps U, V across the run; texelIndex forms the index, write combines texel and pixel.
template <typename TexelIndex, typename Write>
inline void AffineRun(uint32_t* out, int32_t count, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                      const uint32_t* texture, TexelIndex texelIndex, Write write) {
    for (int32_t k = 0; k < count; ++k) {
        out[k] = write(out[k], texture[texelIndex(u, v)]);
        u += du;
        v += dv;
    }
}

inline uint32_t Overwrite(uint32_t, uint32_t texel) { return texel; }

}  // namespace

void TexturedSpan(double x1, double x2, double row, double u, double v, double du, double dv,
                  const uint32_t* texture, int32_t renderLevel) {
    if (x2 > static_cast<double>(FramebufferWidth - 1)) x2 = static_cast<double>(FramebufferWidth - 1);
    // Left clip by the exact distance to x = 1, so a clipped row starts at column 1 (or 0
    // when the sum rounds just below 1).
    if (x1 < 0.0) {
        const double t = 1.0 - x1;
        u += t * du;
        v += t * dv;
        x1 += t;
    }
    const double p = Prestep(x1);
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    const uint32_t uf = ToFix16(u + p * du), vf = ToFix16(v + p * dv);
    const uint32_t duf = ToFix16(du), dvf = ToFix16(dv);
    if (renderLevel == ReplaceWide) {
        AffineRun(run.first, run.count, uf, vf, duf, dvf, texture, WideTexel, Overwrite);
    } else if (renderLevel == Replace) {
        AffineRun(run.first, run.count, uf, vf, duf, dvf, texture, SquareTexel, Overwrite);
    } else {
        AffineRun(run.first, run.count, uf, vf, duf, dvf, texture, SquareTexel, AddSaturate);
    }
}

void LitTexturedSpan(double x1, double x2, double row, double u, double v, double du, double dv,
                     const uint32_t* texture, uint32_t colour, int32_t) {
    // Left clip by whole pixels, before the right clip.
    if (x1 < 0.0) {
        const double k = StepsPastZero(x1);
        u += k * du;
        v += k * dv;
        x1 += k;
    }
    if (x2 > static_cast<double>(FramebufferWidth - 1)) x2 = static_cast<double>(FramebufferWidth - 1);
    const double p = Prestep(x1);
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    const uint32_t uf = ToFix16(u + p * du), vf = ToFix16(v + p * dv);
    const uint32_t duf = ToFix16(du), dvf = ToFix16(dv);
    AffineRun(run.first, run.count, uf, vf, duf, dvf, texture, SquareTexel,
              [colour](uint32_t, uint32_t texel) { return AddSaturate(texel, colour); });
}

void PerspectiveSpan(double x1, double x2, double row, double uq, double vq, double q, double duq,
                     double dvq, double dq, const uint32_t* texture, int32_t renderLevel) {
    ClipSpan(x1, x2, uq, vq, q, duq, dvq, dq);
    const double p = Prestep(x1);
    uq += p * duq;
    vq += p * dvq;
    q += p * dq;
    Run run;
    if (!SpanRun(x1, x2, row, &run)) return;
    uint32_t* out = run.first;
    // Column and row each keep the low 8 bits of their truncated quotient, so they wrap on
    // their own; q = 0 gives undefined quotients, which truncate to 0.
    auto texel = [&]() {
        const double r = 1.0 / q;
        const uint32_t column = static_cast<uint32_t>(TruncToInt32(uq * r)) & 0xFFu;
        const uint32_t line = static_cast<uint32_t>(TruncToInt32(vq * r)) & 0xFFu;
        return texture[(line << 8) + column];
    };
    if (renderLevel == Replace) {
        for (int32_t k = 0; k < run.count; ++k, uq += duq, vq += dvq, q += dq) out[k] = texel();
    } else {
        for (int32_t k = 0; k < run.count; ++k, uq += duq, vq += dvq, q += dq) out[k] = AddSaturate(out[k], texel());
    }
}
