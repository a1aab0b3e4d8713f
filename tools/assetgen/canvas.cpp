/*
 * Paints, filters and converts float images held in memory. Most functions change the canvas or
 * mask they are given, while Resize, VolumeLight and ToRgb8 leave their source alone and return a
 * new result. Both Blur overloads run the same two box passes, and AddRimLight and VolumeLight
 * build on the mask version. Colours are mostly left unclamped between steps, so ToRgb8 belongs
 * last: it clips and rounds to bytes. Sizes are not checked, so a mask must cover the canvas it is
 * used with.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/fixed.h"
#include "tools/assetgen/noise.h"

Rgb Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.0f, static_cast<float>((rgb >> 8) & 255u) / 255.0f,
            static_cast<float>(rgb & 255u) / 255.0f};
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// e0 and e1 must differ, since their difference is the divisor. With e0 above e1 the curve simply
// falls instead of rising.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Whole coordinates hit a pixel exactly; there is no half-pixel offset. Floor keeps the blend
// weights in 0 ... 1 for negative positions too: with wrapX, x = -0.25 gives column -1, wrapped to
// w - 1, and a weight of 0.75 toward column 0. The canvas must not be empty.
Rgb Canvas::Sample(float x, float y, bool wrapX) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto col = [&](int xi) {
        if (wrapX) {
            xi %= w;
            return xi < 0 ? xi + w : xi;
        }
        return std::clamp(xi, 0, w - 1);
    };
    const int x0 = col(TruncToInt32(fx)), x1 = col(TruncToInt32(fx) + 1);
    const int y0 = std::clamp(TruncToInt32(fy), 0, h - 1), y1 = std::clamp(TruncToInt32(fy) + 1, 0, h - 1);
    const Rgb a = Mix(at(x0, y0), at(x1, y0), tx), b = Mix(at(x0, y1), at(x1, y1), tx);
    return Mix(a, b, ty);
}

void AddGlow(Canvas& c, float cx, float cy, float rx, float ry, Rgb colour, float power) {
    // The ellipse's bounding box, cut to the canvas; a glow wholly outside gives an empty range,
    // so nothing is drawn.
    const int x0 = std::max(0, TruncToInt32(std::floor(cx - rx))), x1 = std::min(c.w - 1, TruncToInt32(std::ceil(cx + rx)));
    const int y0 = std::max(0, TruncToInt32(std::floor(cy - ry))), y1 = std::min(c.h - 1, TruncToInt32(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d2 = dx * dx + dy * dy;
            // Also keeps the base of the pow below positive, as a fractional power of a negative
            // number is NaN.
            if (d2 >= 1.0f) continue;
            c.at(x, y) = c.at(x, y) + colour * std::pow(1.0f - d2, power);
        }
}

void AddRimLight(Canvas& c, const Mask& m, int dx, int dy, Rgb colour, int blurRadius) {
    Mask rim(m.w, m.h);
    // Inside a solid shape this is 1 × (1 - 1) = 0; where the shifted read leaves the shape it is
    // 1 × (1 - 0) = 1.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) rim.at(x, y) = m.at(x, y) * (1.0f - m.Get(x + dx, y + dy));
    if (blurRadius > 0) Blur(rim, blurRadius);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // The blur spreads the rim to both sides of the outline; multiplying by the coverage
            // again keeps the light off the background.
            const float k = rim.at(x, y) * m.at(x, y);
            if (k > 0.0f) c.at(x, y) = c.at(x, y) + colour * k;
        }
}

namespace {

// A running-sum box pass along each row, wrapping at the ends or holding the edge pixel.
template <class T>
void BoxPassRows(std::vector<T>& data, int w, int h, int radius, bool wrap) {
    // Results go to a side buffer because the running sum still has to subtract original pixels up
    // to radius behind the current one.
    std::vector<T> line(static_cast<size_t>(w));
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < h; ++l) {
        T* row = data.data() + static_cast<size_t>(l) * w;
        auto read = [&](int i) {
            if (wrap) {
                i %= w;
                if (i < 0) i += w;
            } else {
                i = std::clamp(i, 0, w - 1);
            }
            return row[i];
        };
        T sum{};
        // Held edge pixels are counted repeatedly, so the window has 2 × radius + 1 entries
        // everywhere and a flat row stays flat.
        for (int i = -radius; i <= radius; ++i) sum = sum + read(i);
        for (int i = 0; i < w; ++i) {
            line[static_cast<size_t>(i)] = sum * inv;
            // Slides the window by one pixel, so the cost per pixel does not grow with the radius.
            // With radius 1, the row 0, 3, 0 has the sum 3 at each step and becomes 1, 1, 1.
            sum = sum + read(i + radius + 1) - read(i - radius);
        }
        std::copy(line.begin(), line.end(), row);
    }
}

// The same down each column, holding the edge row: every column's sum steps a row at a time
// side by side, which reads memory in order (a column at a time strides a whole row each step).
template <class T>
void BoxPassColumns(std::vector<T>& data, int w, int h, int radius) {
    // The rows leaving the window have already been overwritten in data, so the sums read from a
    // copy.
    const std::vector<T> source = data;
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    auto row = [&](int i) { return source.data() + static_cast<size_t>(std::clamp(i, 0, h - 1)) * w; };
    std::vector<T> sum(static_cast<size_t>(w), T{});
    for (int i = -radius; i <= radius; ++i) {
        const T* r = row(i);
        for (int x = 0; x < w; ++x) sum[x] = sum[x] + r[x];
    }
    for (int i = 0; i < h; ++i) {
        T* out = data.data() + static_cast<size_t>(i) * w;
        const T *in = row(i + radius + 1), *off = row(i - radius);
        for (int x = 0; x < w; ++x) {
            out[x] = sum[x] * inv;
            sum[x] = sum[x] + in[x] - off[x];
        }
    }
}

}  // namespace

// Three passes reach 3 × radius pixels and act like a Gaussian with a sigma of sqrt(radius ×
// (radius + 1)), about 5.5 for radius 5. Only rows can wrap; columns hold their edge.
void Blur(Mask& m, int radius, bool wrapX) {
    if (radius <= 0) return;
    for (int p = 0; p < 3; ++p) {
        BoxPassRows(m.a, m.w, m.h, radius, wrapX);
        BoxPassColumns(m.a, m.w, m.h, radius);
    }
}

void Blur(Canvas& c, int radius, bool wrapX) {
    if (radius <= 0) return;
    for (int p = 0; p < 3; ++p) {
        BoxPassRows(c.px, c.w, c.h, radius, wrapX);
        BoxPassColumns(c.px, c.w, c.h, radius);
    }
}

float Luminance(Rgb p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

void Expose(Canvas& c, float median) {
    std::vector<float> l(c.px.size());
    for (size_t i = 0; i < l.size(); ++i) l[i] = Luminance(c.px[i]);
    // A partial sort is enough to place the middle value; for an even count it is the upper of the
    // two. The canvas needs at least one pixel.
    std::nth_element(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(l.size() / 2), l.end());
    const float now = l[l.size() / 2];
    // A median of zero has no usable logarithm, so a picture that is at least half black may come
    // back unchanged.
    if (now >= median || now <= 0.0f) return;
    // Solves now^g = median. Lifting 0.25 to 0.5 gives g = 0.5, so a pixel of luminance 0.09 goes
    // to 0.3. Luminances of 1 and above get a factor of 1.
    const float g = std::log(median) / std::log(now);
    for (Rgb& p : c.px) {
        const float y = Luminance(p);
        if (y <= 1e-6f) continue;
        p = p * (std::pow(std::min(y, 1.0f), g) / std::min(y, 1.0f));
    }
}

void Vignette(Canvas& c, float strength, float power) {
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(c.w) * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(c.h) * 2.0f - 1.0f;
        // The halved sum is 1 at the corners and 0.5 at the middle of an edge. It is a squared
        // distance, hence half the power: with power 2 and strength 0.4, corners keep about 0.6
        // and edge middles about 0.8.
        const float d = std::pow((dx * dx + dy * dy) * 0.5f, power * 0.5f);
        p = p * (1.0f - strength * Clamp01(d));
    });
}

void BrushGrain(Canvas& c, uint32_t seed, float strength, float strokeAngle) {
    const float ca = std::cos(strokeAngle), sa = std::sin(strokeAngle);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Long along the stroke, narrow across it: smears that read as bristle marks.
        const float u = (fx * ca + fy * sa) * 0.035f, v = (-fx * sa + fy * ca) * 0.45f;
        const float stroke = Fbm(u, v, seed, 3);
        // The altered seed keeps the speckle separate from the stroke noise. Both scale the pixel,
        // so black stays black.
        const float speck = HashUnit(x, y, seed ^ 0x5bd1e995u) - 0.5f;
        p = p * (1.0f + strength * (stroke * 0.8f + speck * 0.35f));
    });
}

void FadeBorder(Canvas& c, int margin, int ramp) {
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        // Distance to the nearest border, 0 on the outermost pixels. With margin 3 and ramp 4,
        // distances 0 to 3 are black, 5 is halved and 7 onward is untouched. ramp must be above
        // zero.
        const int d = std::min(std::min(x, c.w - 1 - x), std::min(y, c.h - 1 - y));
        const float k = SmoothStep(static_cast<float>(margin), static_cast<float>(margin + ramp), static_cast<float>(d));
        p = p * k;
    });
}

Canvas Resize(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    const float sx = static_cast<float>(src.w) / static_cast<float>(w), sy = static_cast<float>(src.h) / static_cast<float>(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = TruncToInt32(static_cast<float>(x) * sx), y0 = TruncToInt32(static_cast<float>(y) * sy);
            // Blocks are whole source pixels without fractional weights: 5 columns to 2 averages
            // columns 0-1 and 2-4. When enlarging, the max keeps one pixel in the block, so pixels
            // repeat rather than the sum being divided by zero.
            const int x1 = std::max(x0 + 1, std::min(src.w, TruncToInt32(static_cast<float>(x + 1) * sx)));
            const int y1 = std::max(y0 + 1, std::min(src.h, TruncToInt32(static_cast<float>(y + 1) * sy)));
            Rgb sum;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) sum = sum + src.at(xx, yy);
            out.at(x, y) = sum * (1.0f / static_cast<float>((x1 - x0) * (y1 - y0)));
        }
    return out;
}

std::vector<uint8_t> ToRgb8(const Canvas& c, uint32_t seed) {
    std::vector<uint8_t> out(static_cast<size_t>(c.w) * c.h * 3);
    size_t k = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Rgb& p = c.at(x, y);
            // Triangular dither: sum of two uniform values, one step wide on each side.
            const float d = HashUnit(x, y, seed) + HashUnit(x, y, seed ^ 0x9e3779b9u) - 1.0f;
            // One dither value serves all three channels, so the noise shifts brightness rather
            // than hue.
            const float ch[3] = {p.r, p.g, p.b};
            for (float v : ch) {
                if (v <= 0.0f) {
                    out[k++] = 0;
                    continue;
                }
                // A value of 0.5 gives 128 before dithering and ends as 127 or 128.
                const float q = std::floor(v * 255.0f + 0.5f + d * 0.75f);
                // Dither can push the result to -1 or 256, which would wrap round in a byte, so it
                // is clamped before the cast.
                out[k++] = static_cast<uint8_t>(TruncToInt32(q < 0.0f ? 0.0f : (q > 255.0f ? 255.0f : q)));
            }
        }
    return out;
}

// The light direction may have any length except zero. The result is not cut to the silhouette:
// flat areas, inside or far outside, get the normalised lz, so callers apply the coverage
// themselves.
Mask VolumeLight(const Mask& m, int radius, float lx, float ly, float lz, float depth) {
    Mask h = m;
    Blur(h, radius);
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll;
    ly /= ll;
    lz /= ll;
    Mask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // A wider blur makes the slope shallower roughly in proportion, so multiplying by the
            // radius keeps the tilt similar. Radius 0 therefore gives a flat surface.
            const float gx = (h.Get(x + 1, y) - h.Get(x - 1, y)) * depth * static_cast<float>(radius);
            const float gy = (h.Get(x, y + 1) - h.Get(x, y - 1)) * depth * static_cast<float>(radius);
            // The height rises inwards, so the outward normal leans along minus the gradient.
            float nx = -gx, ny = -gy, nz = 1.0f;
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            // The cosine of the angle to the light; surfaces turned away from it are held at 0.
            out.at(x, y) = Clamp01(nx * lx + ny * ly + nz * lz);
        }
    return out;
}
