/*
 * Paints a night scene of moon, hills and glow at four times the requested size, then averages it
 * down to RGBA bytes or a PNG. Three cairo masks carry the shapes: moon and hills blend colours
 * into the canvas, while the tile mask bypasses it and becomes the alpha. PaintIcon returns colour
 * not multiplied by alpha, so WriteIconPng has to premultiply before handing the pixels to cairo.
 */
#include "tools/assetgen/icon.h"

#include <cmath>
#include <cstring>

#include <cairo.h>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/shapes.h"

std::vector<uint8_t> PaintIcon(int size) {
    // Drawn in the coordinates of the 32 x 32 icon painted four times larger (0 ... 128), scaled
    // to the size asked for; painted at four times that size and reduced, for smooth edges.
    const int big = 4 * size;
    // Maps the 128-unit drawing onto the big canvas: at size 48, k is 1.5 and 128 * 1.5 = 192 = 4
    // * 48.
    const double k = size / 32.0;
    const Mask tile = DrawMask(big, big, [k](cairo_t* cr) {
        cairo_scale(cr, k, k);
        const double r = 26, a = 4, b = 128 - 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, b - r, a + r, r, -1.5707963, 0);
        cairo_arc(cr, b - r, b - r, r, 0, 1.5707963);
        cairo_arc(cr, a + r, b - r, r, 1.5707963, 3.1415926);
        cairo_arc(cr, a + r, a + r, r, 3.1415926, 4.712389);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    const Mask moon = DrawMask(big, big, [k](cairo_t* cr) {
        cairo_scale(cr, k, k);
        cairo_arc(cr, 74, 50, 30, 0, 6.2831853);
        cairo_fill(cr);
        // CLEAR erases what the second circle covers, leaving a crescent open to the upper left.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 60, 40, 27, 0, 6.2831853);
        cairo_fill(cr);
    });
    const Mask hills = DrawMask(big, big, [k](cairo_t* cr) {
        cairo_scale(cr, k, k);
        cairo_move_to(cr, 0, 104);
        cairo_curve_to(cr, 30, 80, 50, 84, 70, 96);
        cairo_curve_to(cr, 88, 84, 110, 78, 128, 92);
        cairo_line_to(cr, 128, 128);
        cairo_line_to(cr, 0, 128);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Canvas c(big, big);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float t = static_cast<float>(y) / big;
        p = Mix(Hex(0x141633), Hex(0x3a2a5c), t);
        // Order matters: the hills are mixed last so they hide whatever lies behind them.
        p = Mix(p, Hex(0xf4ecd0), moon.at(x, y));
        p = Mix(p, Hex(0x0a0812), hills.at(x, y));
    });
    const float g = static_cast<float>(k);
    // The canvas works in pixels, without cairo's scaling, so positions and radii are multiplied
    // by g here.
    AddGlow(c, 70 * g, 48 * g, 46 * g, 46 * g, Rgb{0.25f, 0.22f, 0.3f}, 2.0f);
    const Canvas small = Resize(c, size, size);
    std::vector<uint8_t> out;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sums the 4 x 4 mask samples under this pixel; eight fully covered ones give 8 / 16,
            // alpha 128.
            float a = 0;
            for (int yy = 0; yy < 4; ++yy)
                for (int xx = 0; xx < 4; ++xx) a += tile.at(x * 4 + xx, y * 4 + yy);
            const Rgb& p = small.at(x, y);
            for (float v : {p.r, p.g, p.b}) out.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
            out.push_back(static_cast<uint8_t>(std::lround(Clamp01(a / 16.0f) * 255.0f)));
        }
    return out;
}

bool WriteIconPng(const std::string& path, int size) {
    const std::vector<uint8_t> rgba = PaintIcon(size);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Cairo keeps colour premultiplied by alpha, in native-endian words.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
            auto pre = [&](int i) { return static_cast<uint32_t>((p[i] * p[3] + 127) / 255); };
            const uint32_t v = (uint32_t{p[3]} << 24) | (pre(0) << 16) | (pre(1) << 8) | pre(2);
            std::memcpy(d + y * stride + x * 4, &v, 4);
        }
    // Cairo must be told that its pixels were changed directly before it reads them again.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}
