// Text pictures: near-white anti-aliased letters with a faint cool glow, on black.
#include <string>

#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"

namespace {

const Rgb kLetters{0.96f, 0.95f, 0.92f};
const Rgb kHalo{0.45f, 0.55f, 0.85f};
// The closing scene's type: lit by its camp fire, cream letters in a warm halo.
const Rgb kWarmLetters{1.0f, 0.93f, 0.8f};
const Rgb kWarmHalo{0.85f, 0.5f, 0.25f};

void AddLetters(Canvas& c, const Mask& m, float glow, int radius = 3, Rgb letters = kLetters, Rgb haloColour = kHalo) {
    Mask halo = m;
    Blur(halo, radius);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        p = p + letters * m.at(x, y) + haloColour * (halo.at(x, y) * glow);
    });
}

// One line at a fixed size (pixels per em) with its baseline on row `baseline`, starting at
// column x, or centred when x < 0. Unlike the fitted text of TextMask, every line set this
// way has the same cap height and baseline whatever letters it holds.
Mask TextLine(int w, int h, const std::string& text, const char* font, double size, double x, double baseline, double spacing) {
    return DrawTextMask(w, h, font, [&](cairo_t* cr) {
        cairo_set_font_size(cr, size);
        cairo_glyph_t* g = nullptr;
        int n = 0;
        cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, baseline, text.c_str(), static_cast<int>(text.size()), &g, &n, nullptr, nullptr,
                                         nullptr);
        for (int i = 0; i < n; ++i) g[i].x += spacing * size * i;
        cairo_text_extents_t ext;
        cairo_glyph_extents(cr, g, n, &ext);
        const double left = x >= 0.0 ? x : (w - ext.width) * 0.5 - ext.x_bearing;
        for (int i = 0; i < n; ++i) g[i].x += left;
        cairo_show_glyphs(cr, g, n);
        cairo_glyph_free(g);
    });
}

}  // namespace

Canvas PaintText(int w, int h, const char* text, const char* font, float marginX, float marginY, float spacing, float glow, bool warm) {
    Canvas c(w, h);
    AddLetters(c, TextMask(w, h, text, font, marginX, marginY, spacing), glow, 3, warm ? kWarmLetters : kLetters, warm ? kWarmHalo : kHalo);
    FadeBorder(c, 1, 2);
    return c;
}

Canvas PaintName(int w, int h, int baseline, const char* text) {
    // The closing list: every name at one size, left-aligned, so the lines read as one column
    // however tall each picture is; each led by a spark like those rising from the camp fire, so
    // the names read as lit by it and the column by a line of embers.
    Canvas c(w, h);
    // The scene draws the pictures from the frame's left edge, so the column keeps its own
    // margin inside them.
    AddLetters(c, TextLine(w, h, text, "P052-Roman", 31.0, 40.0, baseline, 0.04), 0.45f, 3, kWarmLetters, kWarmHalo);
    const float sparkY = static_cast<float>(baseline) - 10.0f;
    AddGlow(c, 27.0f, sparkY, 7.0f, 7.0f, Rgb{0.5f, 0.22f, 0.06f}, 2.0f);
    AddGlow(c, 27.0f, sparkY, 2.2f, 2.2f, Rgb{1.0f, 0.85f, 0.55f}, 1.5f);
    FadeBorder(c, 1, 2);
    return c;
}

Canvas PaintTitleCard() {
    constexpr int kW = 355, kH = 178;
    Canvas c(kW, kH);
    // The card settles while the show fades to black beneath it, and its own pixels fade too, so
    // that its letters never pass about 100 of 255 on screen: it carries as much light as it can
    // in the letters and almost none round them, where a halo would only lift the ground and
    // flatten the contrast. The title large and heavy, pure white with only a faint warm halo at a
    // distance; the makers and the motto beneath in a bold italic, large enough to read as the
    // light goes.
    const Mask title = TextLine(kW, kH, "HARVELA", "P052-Bold", 57.0, -1.0, 80.0, 0.05);
    Mask wide = title;
    Blur(wide, 10);
    ForEachPixel(c, [&](int x, int y, Rgb& p) { p = p + Rgb{0.95f, 0.62f, 0.3f} * (wide.at(x, y) * 0.2f); });
    AddLetters(c, title, 0.15f, 2, Rgb{1.0f, 1.0f, 1.0f}, kWarmHalo);
    AddLetters(c, TextLine(kW, kH, "a Tordune production", "P052-BoldItalic", 22.0, -1.0, 118.0, 0.02), 0.15f, 2, kWarmLetters, kWarmHalo);
    // A thin rule between the makers and the motto.
    const Mask rule = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 127, 133.5);
        cairo_line_to(cr, 228, 133.5);
        cairo_stroke(cr);
    });
    AddLetters(c, rule, 0.15f, 2, kWarmLetters, kWarmHalo);
    AddLetters(c, TextLine(kW, kH, "the dark keeps its own light", "P052-BoldItalic", 21.0, -1.0, 158.0, 0.01), 0.15f, 2, kWarmLetters, kWarmHalo);
    FadeBorder(c, 1, 2);
    return c;
}
