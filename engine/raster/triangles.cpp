// The one triangle walk shared by all filled modes; each mode only names the corner fields it
// interpolates and the span it calls.
#include <array>
#include <utility>

#include "core/fixed.h"
#include "engine/raster/span_run.h"
#include "engine/raster/spans.h"
#include "engine/raster/triangles.h"
#include "gfx/framebuffer.h"

void SwapScreenVertices(ScreenVertex& p, ScreenVertex& q) { std::swap(p, q); }

namespace {

// A fill policy provides:
//   kCount                         number of interpolated fields
//   Fields(corner)                 those fields of a corner, in span argument order
//   Span(xL, xR, row, a, dadx)     draws one row given the left-edge values and their x slopes
template <class Fill>
class TriangleWalk {
public:
    static constexpr int kCount = Fill::kCount;
    using Values = std::array<double, kCount>;

    TriangleWalk(const Fill& fill) : fill_(fill) {}

    void Draw(ScreenVertex a, ScreenVertex b, ScreenVertex c) const {
        // Sort by y; corners at equal height keep their order.
        if (a.screenY > b.screenY) SwapScreenVertices(a, b);
        if (b.screenY > c.screenY) SwapScreenVertices(b, c);
        if (a.screenY > b.screenY) SwapScreenVertices(a, b);
        const Values va = Fill::Fields(a), vb = Fill::Fields(b), vc = Fill::Fields(c);

        // Slopes from the unclipped corners; halves of zero height divide by zero and are skipped.
        const double sAB = (b.screenX - a.screenX) / (b.screenY - a.screenY);
        const double sAC = (c.screenX - a.screenX) / (c.screenY - a.screenY);
        const double sBC = (c.screenX - b.screenX) / (c.screenY - b.screenY);
        const double xM = a.screenX + (b.screenY - a.screenY) * sAC;
        Values gAC, gBC, aM, dadx;
        for (int k = 0; k < kCount; ++k) {
            gAC[k] = (vc[k] - va[k]) / (c.screenY - a.screenY);
            gBC[k] = (vc[k] - vb[k]) / (c.screenY - b.screenY);
            aM[k] = va[k] + (b.screenY - a.screenY) * gAC[k];
            dadx[k] = (aM[k] - vb[k]) / (xM - b.screenX);
        }
        const double lastRow = static_cast<double>(FramebufferHeight - 1);

        // Upper half: A to B.
        if (TruncToInt32(a.screenY) < TruncToInt32(b.screenY)) {
            Edges e;
            e.xL = e.xR = a.screenX;
            e.a = va;
            if (sAB > sAC) {
                e.sL = sAC;
                e.g = gAC;
                e.sR = sAB;
            } else {
                e.sL = sAB;
                for (int k = 0; k < kCount; ++k) e.g[k] = (vb[k] - va[k]) / (b.screenY - a.screenY);
                e.sR = sAC;
            }
            double top = a.screenY;
            ClipTop(&e, &top);
            if (b.screenY > lastRow) b.screenY = lastRow;
            Walk(&e, top, b.screenY, dadx);
        }

        // Lower half: B to C, from B's height as the upper half's bottom limit left it.
        if (TruncToInt32(b.screenY) < TruncToInt32(c.screenY)) {
            Edges e;
            if (sBC > sAC) {
                e.xL = b.screenX;
                e.a = vb;
                e.sL = sBC;
                e.g = gBC;
                e.xR = xM;
                e.sR = sAC;
            } else {
                e.xL = xM;
                e.a = aM;
                e.sL = sAC;
                e.g = gAC;
                e.xR = b.screenX;
                e.sR = sBC;
            }
            double top = b.screenY;
            ClipTop(&e, &top);
            if (c.screenY > lastRow) c.screenY = lastRow;
            Walk(&e, top, c.screenY, dadx);
        }
    }

private:
    struct Edges {
        double xL, xR, sL, sR;
        Values a, g;  // left-edge values and their slopes per row
    };

    // A half starting above the target moves down by whole rows to just past row 0.
    static void ClipTop(Edges* e, double* top) {
        if (*top < 0.0) {
            const double k = raster::StepsPastZero(*top);
            e->xL += k * e->sL;
            e->xR += k * e->sR;
            for (int i = 0; i < kCount; ++i) e->a[i] += k * e->g[i];
            *top += k;
        }
    }

    // Rows trunc(top) ... trunc(bottom) - 1, each sampled at its lower edge (height row + 1).
    void Walk(Edges* e, double top, double bottom, const Values& dadx) const {
        const double p = raster::Prestep(top);
        e->xL += p * e->sL;
        e->xR += p * e->sR;
        for (int i = 0; i < kCount; ++i) e->a[i] += p * e->g[i];
        int32_t row = TruncToInt32(top);
        const int32_t end = TruncToInt32(bottom);
        // After the top clip a half never starts above row 0 unless its corner lies beyond the
        // 32-bit range, where truncation wraps; such a half is not drawn. Rows at or past the
        // target's height draw nothing, so the walk stops there.
        if (row < 0) return;
        for (; row < end && row < FramebufferHeight; ++row) {
            fill_.Span(e->xL, e->xR, static_cast<double>(row), e->a, dadx);
            e->xL += e->sL;
            e->xR += e->sR;
            for (int i = 0; i < kCount; ++i) e->a[i] += e->g[i];
        }
    }

    const Fill& fill_;
};

template <class Fill>
void Scan(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Fill& fill) {
    TriangleWalk<Fill>(fill).Draw(a, b, c);
}

struct FlatFill {
    static constexpr int kCount = 0;
    static std::array<double, 0> Fields(const ScreenVertex&) { return {}; }
    void Span(double xL, double xR, double row, const std::array<double, 0>&, const std::array<double, 0>&) const {
        FlatSpan(xL, xR, row, colour, renderLevel);
    }
    uint32_t colour;
    int32_t renderLevel;
};

struct GouraudFill {
    static constexpr int kCount = 1;
    static std::array<double, 1> Fields(const ScreenVertex& p) { return {p.shade}; }
    void Span(double xL, double xR, double row, const std::array<double, 1>& a, const std::array<double, 1>& d) const {
        GouraudSpan(xL, xR, row, a[0], d[0], colorRamp, renderLevel);
    }
    const uint32_t* colorRamp;
    int32_t renderLevel;
};

struct TexturedFill {
    static constexpr int kCount = 2;
    static std::array<double, 2> Fields(const ScreenVertex& p) { return {p.u, p.v}; }
    void Span(double xL, double xR, double row, const std::array<double, 2>& a, const std::array<double, 2>& d) const {
        TexturedSpan(xL, xR, row, a[0], a[1], d[0], d[1], texture, renderLevel);
    }
    const uint32_t* texture;
    int32_t renderLevel;
};

struct PerspectiveFill {
    static constexpr int kCount = 3;
    static std::array<double, 3> Fields(const ScreenVertex& p) { return {p.uq, p.vq, p.q}; }
    void Span(double xL, double xR, double row, const std::array<double, 3>& a, const std::array<double, 3>& d) const {
        PerspectiveSpan(xL, xR, row, a[0], a[1], a[2], d[0], d[1], d[2], texture, renderLevel);
    }
    const uint32_t* texture;
    int32_t renderLevel;
};

struct LitTexturedFill {
    static constexpr int kCount = 2;
    static std::array<double, 2> Fields(const ScreenVertex& p) { return {p.u, p.v}; }
    void Span(double xL, double xR, double row, const std::array<double, 2>& a, const std::array<double, 2>& d) const {
        LitTexturedSpan(xL, xR, row, a[0], a[1], d[0], d[1], texture, colour, renderLevel);
    }
    const uint32_t* texture;
    uint32_t colour;
    int32_t renderLevel;
};

struct DepthTexturedFill {
    static constexpr int kCount = 3;
    static std::array<double, 3> Fields(const ScreenVertex& p) { return {p.u, p.v, p.q}; }
    void Span(double xL, double xR, double row, const std::array<double, 3>& a, const std::array<double, 3>& d) const {
        DepthTexturedSpan(xL, xR, row, a[0], a[1], a[2], d[0], d[1], d[2], texture, depthBuffer, renderLevel);
    }
    const uint32_t* texture;
    uint32_t* depthBuffer;
    int32_t renderLevel;
};

}  // namespace

void FillFlatTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, uint32_t colour, int32_t renderLevel) {
    Scan(a, b, c, FlatFill{colour, renderLevel});
}

void FillGouraudTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* colorRamp,
                         int32_t renderLevel) {
    Scan(a, b, c, GouraudFill{colorRamp, renderLevel});
}

void FillTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                          int32_t renderLevel) {
    Scan(a, b, c, TexturedFill{texture, renderLevel});
}

void FillPerspectiveTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                             int32_t renderLevel) {
    Scan(a, b, c, PerspectiveFill{texture, renderLevel});
}

void FillLitTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                             uint32_t colour, int32_t renderLevel) {
    Scan(a, b, c, LitTexturedFill{texture, colour, renderLevel});
}

void FillDepthTexturedTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const uint32_t* texture,
                               uint32_t* depthBuffer, int32_t renderLevel) {
    Scan(a, b, c, DepthTexturedFill{texture, depthBuffer, renderLevel});
}
