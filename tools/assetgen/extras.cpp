#include "tools/assetgen/extras.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/shapes.h"

namespace {

// A ramp through (position 0 ... 1, colour) stops, as 768 bytes.
std::vector<uint8_t> Ramp(const std::vector<std::pair<float, Rgb>>& stops) {
    // Stops must start at 0 and rise strictly, since the distance between neighbours is a divisor
    // below.
    std::vector<uint8_t> out;
    for (int i = 0; i < 256; ++i) {
        const float t = static_cast<float>(i) / 255.0f;
        Rgb c = stops.back().second;
        // The first stop at or above t ends the segment. The easing is flat at both ends: a
        // quarter of the way along, u = 0.25 mixes in 0.0625 * 2.5 = 0.156 of the upper colour. A
        // t past the last stop keeps the last colour.
        for (size_t k = 1; k < stops.size(); ++k)
            if (t <= stops[k].first) {
                const float u = (t - stops[k - 1].first) / (stops[k].first - stops[k - 1].first);
                c = Mix(stops[k - 1].second, stops[k].second, u * u * (3.0f - 2.0f * u));
                break;
            }
        for (float v : {c.r, c.g, c.b}) out.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
    }
    return out;
}

}  // namespace

std::vector<PaletteJob> AllPalettes() {
    return {
        // The blob: every face adds the same faint tint whatever its light level, so no face
        // steps away from its neighbour; all of its light comes from the smooth reflection.
        {"PART3", 216, Ramp({{0.0f, Hex(0x04060e)}, {1.0f, Hex(0x04060e)}})},
        // The striding figure: black, deep purple, violet, lavender highlight.
        {"PART4", 220, Ramp({{0.0f, Hex(0x000000)}, {0.35f, Hex(0x2a0c40)}, {0.75f, Hex(0x7a3cb0)}, {1.0f, Hex(0xe8c8ff)}})},
        // The swimmers' fins, added to the picture: black through deep teal to a pale sea
        // green, never white, so the fins read as living wings of their own colour beside the
        // violet serpent and their glowing violet bodies.
        {"PART5", 231, Ramp({{0.0f, Hex(0x000000)}, {0.35f, Hex(0x06302a)}, {0.75f, Hex(0x1a8a66)}, {1.0f, Hex(0x5cc890)}})},
        // The five-armed shape: black, forest green, leaf green, pale yellow-green.
        {"PART6", 237, Ramp({{0.0f, Hex(0x000000)}, {0.35f, Hex(0x0a2a10)}, {0.75f, Hex(0x3c9040)}, {1.0f, Hex(0xe0ffb0)}})},
    };
}

bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries) {
    constexpr int kCell = 272, kLabel = 18, kCols = 8;
    // Rounds up so a partly filled last row still gets its space: 9 entries need 2 rows. The
    // 272-pixel cell is a 256-pixel picture area with 8 pixels around it.
    const int rows = (static_cast<int>(entries.size()) + kCols - 1) / kCols;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCols * kCell, rows * (kCell + kLabel));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.28);
    cairo_paint(cr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const SheetEntry& e = entries[i];
        const int cx = static_cast<int>(i % kCols) * kCell, cy = static_cast<int>(i / kCols) * (kCell + kLabel);
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, e.width, e.height);
        // Direct pixel access has to sit between this flush and the mark_dirty below, or cairo may
        // work from stale contents.
        cairo_surface_flush(img);
        unsigned char* d = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                // Each entry must hold width * height * 3 bytes without row padding; the cairo
                // side has its own stride.
                const uint8_t* p = &e.rgb[(static_cast<size_t>(y) * e.width + x) * 3];
                // RGB24 pixels are 32-bit words in native byte order with red in bits 16 to 23, so
                // the word is assembled first and copied whole.
                uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
                std::memcpy(d + y * stride + x * 4, &v, 4);
            }
        cairo_surface_mark_dirty(img);
        // Shrinks but never enlarges: a 1024 × 256 picture gets scale 0.25, becomes 256 × 64 and
        // is centred with 96 pixels above and below.
        const double scale = std::min(1.0, std::min(256.0 / e.width, 256.0 / e.height));
        cairo_save(cr);
        cairo_translate(cr, cx + 8 + (256 - e.width * scale) / 2, cy + 8 + (256 - e.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // The context keeps its own reference to the source surface, so ours can be dropped here.
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, cx + 8, cy + kCell + 8);
        cairo_show_text(cr, e.label.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}
