/*
 * Turns Cairo drawing into float coverage masks. The path helpers only add closed sub-paths to the
 * caller's current path, each through WoundPolygon, and leave the fill to the caller's draw
 * function, which DrawMask runs on a temporary surface. Text takes the same route with a lock held
 * and a font from the shared cache gFonts. ReleaseFonts empties that cache without taking the
 * lock, so it belongs after the last text picture is finished.
 */
#include "tools/assetgen/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/assetgen/noise.h"

Mask DrawMask(int w, int h, const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // An A8 surface stores alpha alone, so only the 1 matters here, not the black.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr);
    cairo_destroy(cr);
    // Cairo may still hold drawing back; the flush makes the pixels complete before they are read
    // directly.
    cairo_surface_flush(s);
    Mask m(w, h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo pads its rows, so the stride can exceed w: a mask 5 wide has rows of 8 bytes.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.at(x, y) = static_cast<float>(data[y * stride + x]) / 255.0f;
    cairo_surface_destroy(s);
    return m;
}

namespace {

// Adds a closed polygon wound one way (positive area with y down), so that overlapping shapes
// filled together under the winding rule never cancel into holes.
void WoundPolygon(cairo_t* cr, std::vector<Point> pts) {
    if (pts.size() < 3) return;
    float area = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        // The shoelace sum, twice the signed area: (0,0), (1,0), (1,1) add 0 + 1 + 0 = 1, which is
        // positive and keeps its order.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(pts.begin(), pts.end());
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

Point Bezier(Point p0, Point p1, Point p2, Point p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

}  // namespace

void TaperedCurve(cairo_t* cr, Point p0, Point p1, Point p2, Point p3, float width0, float width1) {
    constexpr int kSteps = 40;
    std::vector<Point> left, right;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        // The direction comes from two nearby points on the curve, clamped to its ends, so it
        // still exists where a control point coincides with an end point and the derivative there
        // is zero.
        const Point a = Bezier(p0, p1, p2, p3, std::max(0.0f, t - 0.01f));
        const Point b = Bezier(p0, p1, p2, p3, std::min(1.0f, t + 0.01f));
        const Point p = Bezier(p0, p1, p2, p3, t);
        float nx = -(b.y - a.y), ny = b.x - a.x;
        const float len = std::sqrt(nx * nx + ny * ny);
        // If both samples coincide the normal stays zero, and the two sides meet on the curve
        // instead of dividing by zero.
        if (len > 0) {
            nx /= len;
            ny /= len;
        }
        // The width runs linearly in t: from 8 to 0, the half width at t = 0.5 is 2.
        const float half = (width0 + (width1 - width0) * t) * 0.5f;
        left.push_back({p.x + nx * half, p.y + ny * half});
        right.push_back({p.x - nx * half, p.y - ny * half});
    }
    // The right side is appended backwards, so the outline runs out along one side and home along
    // the other; in forward order it would cross itself.
    for (size_t i = right.size(); i-- > 0;) left.push_back(right[i]);
    WoundPolygon(cr, std::move(left));
}

void NoisyBlob(cairo_t* cr, float cx, float cy, float rx, float ry, float rough, unsigned seed, float angle) {
    constexpr int kSteps = 180;
    const float ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Point> pts;
    // Stops one step short of the full turn, as the closing line supplies the last side.
    for (int i = 0; i < kSteps; ++i) {
        const float a = static_cast<float>(i) / kSteps * 6.2831853f;
        // Noise sampled on a circle, so the outline closes without a seam.
        const float n = Fbm(std::cos(a) * 1.5f + 10.0f, std::sin(a) * 1.5f + 10.0f, seed, 4);
        const float k = 1.0f + rough * n;
        const float x = std::cos(a) * rx * k, y = std::sin(a) * ry * k;
        // Turned by angle only after the wobble, so a given seed keeps its outline whatever the
        // angle.
        pts.push_back({cx + x * ca - y * sa, cy + x * sa + y * ca});
    }
    WoundPolygon(cr, std::move(pts));
}

void Polygon(cairo_t* cr, const std::vector<Point>& pts) { WoundPolygon(cr, pts); }

void SmoothPolygon(cairo_t* cr, const std::vector<Point>& pts) {
    const size_t n = pts.size();
    if (n < 3) return;
    constexpr int kSteps = 12;  // samples per side, well under a pixel apart at painting sizes
    std::vector<Point> curve;
    curve.reserve(n * kSteps);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with n = 5,
        // side 0 takes point 4.
        const Point& p0 = pts[(i + n - 1) % n];
        const Point& p1 = pts[i];
        const Point& p2 = pts[(i + 1) % n];
        const Point& p3 = pts[(i + 2) % n];
        // The Catmull-Rom side from p1 to p2 as a cubic Bezier.
        const Point c1{p1.x + (p2.x - p0.x) / 6.0f, p1.y + (p2.y - p0.y) / 6.0f};
        const Point c2{p2.x - (p3.x - p1.x) / 6.0f, p2.y - (p3.y - p1.y) / 6.0f};
        // Stops before t = 1, because p2 is the first sample of the next side.
        for (int k = 0; k < kSteps; ++k) curve.push_back(Bezier(p1, c1, c2, p2, static_cast<float>(k) / kSteps));
    }
    WoundPolygon(cr, std::move(curve));
}

Mask RidgeMask(int w, int h, const std::function<float(float)>& top) {
    Mask m(w, h);
    constexpr int kSub = 4;  // horizontal sub-samples per pixel
    for (int x = 0; x < w; ++x) {
        float tops[kSub];
        for (int s = 0; s < kSub; ++s) tops[s] = top(static_cast<float>(x) + (static_cast<float>(s) + 0.5f) / kSub);
        for (int y = 0; y < h; ++y) {
            float cov = 0.0f;
            // The share of the pixel's height below the ridge: with the top at 10.25, row 9 gets
            // 0, row 10 gets 0.75 and row 11 gets 1.
            for (float t : tops) cov += Clamp01(static_cast<float>(y) + 1.0f - t);
            m.at(x, y) = cov / kSub;
        }
    }
    return m;
}

namespace {

struct LoadedFont {
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};

FT_Library gFreeType = nullptr;
// Holds one Cairo reference per font name, given up in ReleaseFonts. DrawTextMask's lock guards
// both this map and gFreeType.
std::map<std::string, LoadedFont> gFonts;

// Loads a font on first use and answers from the cache afterwards; a font that cannot be loaded
// ends the whole process with status 1.
cairo_font_face_t* FontFace(const char* name) {
    auto it = gFonts.find(name);
    if (it != gFonts.end()) return it->second.cairoFace;
    if (!gFreeType) FT_Init_FreeType(&gFreeType);
    LoadedFont f;
    const std::string path = std::string("/usr/share/fonts/opentype/urw-base35/") + name + ".otf";
    if (FT_New_Face(gFreeType, path.c_str(), 0, &f.face) != 0) {
        std::fprintf(stderr, "assetgen: cannot load font %s\n", path.c_str());
        std::exit(1);
    }
    f.cairoFace = cairo_ft_font_face_create_for_ft_face(f.face, 0);
    // Cairo may keep the face in its caches: the FreeType face goes when Cairo lets go of it.
    static const cairo_user_data_key_t kKey{};
    cairo_font_face_set_user_data(f.cairoFace, &kKey, f.face, [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    gFonts[name] = f;
    return f.cairoFace;
}

}  // namespace

Mask DrawTextMask(int w, int h, const char* font, const std::function<void(cairo_t*)>& draw) {
    // FreeType faces are not safe to share between threads: text is set one picture at a time.
    static std::mutex textLock;
    // Held while draw runs, so draw must not set another text picture itself: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> hold(textLock);
    return DrawMask(w, h, [&](cairo_t* cr) {
        cairo_set_font_face(cr, FontFace(font));
        cairo_font_options_t* opt = cairo_font_options_create();
        cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
        // Without hinting, glyph shapes and advances scale evenly with the size, which TextMask
        // relies on when it measures at one size and draws at another.
        cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, opt);
        cairo_font_options_destroy(opt);
        draw(cr);
    });
}

Mask TextMask(int w, int h, const std::string& text, const char* font, float marginX, float marginY, float spacing) {
    return DrawTextMask(w, h, font, [&](cairo_t* cr) {
        // Lay the glyphs out at a reference size, measure their ink, then scale to the box.
        auto layout = [&](double size, std::vector<cairo_glyph_t>* glyphs) {
            cairo_set_font_size(cr, size);
            cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
            cairo_glyph_t* g = nullptr;
            int n = 0;
            cairo_scaled_font_text_to_glyphs(sf, 0, 0, text.c_str(), static_cast<int>(text.size()), &g, &n, nullptr, nullptr, nullptr);
            glyphs->assign(g, g + n);
            cairo_glyph_free(g);
            // Glyph i moves by i gaps: with spacing 0.05 at size 100, the third letter shifts by
            // 10.
            for (int i = 0; i < n; ++i) (*glyphs)[i].x += spacing * size * i;
        };
        std::vector<cairo_glyph_t> glyphs;
        layout(100.0, &glyphs);
        cairo_text_extents_t ext;
        cairo_glyph_extents(cr, glyphs.data(), static_cast<int>(glyphs.size()), &ext);
        // The tighter direction decides: ink of 720 x 70 in a 400 x 100 picture with margins 20
        // and 10 gives min(0.5, 1.14), so size 50. The text must leave some ink, since its extents
        // are the divisors.
        const double scale = std::min((w - 2.0 * marginX) / ext.width, (h - 2.0 * marginY) / ext.height);
        layout(100.0 * scale, &glyphs);
        cairo_glyph_extents(cr, glyphs.data(), static_cast<int>(glyphs.size()), &ext);
        // The bearing is where the ink starts relative to the origin, so taking it off centres the
        // ink itself: width 400, ink 360, bearing 3 gives 17, and the ink starts at 20.
        const double ox = (w - ext.width) * 0.5 - ext.x_bearing, oy = (h - ext.height) * 0.5 - ext.y_bearing;
        for (auto& g : glyphs) {
            g.x += ox;
            g.y += oy;
        }
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    });
}

// The order matters. Dropping the references and then resetting Cairo's caches lets the last
// holder go, which runs FT_Done_Face; FreeType may only close after that, as closing it frees any
// remaining faces and the callback would then touch freed memory. Other Cairo objects must be gone
// before the reset.
void ReleaseFonts() {
    for (auto& [name, f] : gFonts) cairo_font_face_destroy(f.cairoFace);
    gFonts.clear();
    cairo_debug_reset_static_data();
    if (gFreeType) FT_Done_FreeType(gFreeType);
    // Back to null, so that FontFace can start FreeType afresh.
    gFreeType = nullptr;
}
