// Text pictures: near-white anti-aliased letters with a faint cool glow, on black.
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"

namespace {

const Rgb kLetters{0.96f, 0.95f, 0.92f};
const Rgb kHalo{0.45f, 0.55f, 0.85f};

void AddLetters(Canvas& c, const Mask& m, float glow) {
    Mask halo = m;
    Blur(halo, 3);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        p = p + kLetters * m.at(x, y) + kHalo * (halo.at(x, y) * glow);
    });
}

}  // namespace

Canvas PaintText(int w, int h, const char* text, const char* font, float marginX, float marginY, float spacing, float glow) {
    Canvas c(w, h);
    AddLetters(c, TextMask(w, h, text, font, marginX, marginY, spacing), glow);
    FadeBorder(c, 1, 2);
    return c;
}

Canvas PaintTitleCard() {
    constexpr int kW = 355, kH = 178;
    Canvas c(kW, kH);
    // Three lines: the title, the makers, the motto; each laid out in its own band.
    auto band = [&](int y0, int bh, const char* text, const char* font, float mx, float spacing, float glow) {
        const Mask m = TextMask(kW, bh, text, font, mx, 4.0f, spacing);
        Mask placed(kW, kH);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < kW; ++x) placed.at(x, y0 + y) = m.at(x, y);
        AddLetters(c, placed, glow);
    };
    band(14, 76, "HARVELA", "P052-Roman", 34.0f, 0.14f, 0.55f);
    band(92, 36, "a Tordune production", "P052-Italic", 72.0f, 0.02f, 0.3f);
    // A thin rule between the makers and the motto.
    const Mask rule = DrawMask(kW, kH, [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 137, 132.5);
        cairo_line_to(cr, 218, 132.5);
        cairo_stroke(cr);
    });
    AddLetters(c, rule, 0.2f);
    band(136, 32, "the dark keeps its own light", "P052-Italic", 30.0f, 0.01f, 0.2f);
    FadeBorder(c, 1, 2);
    return c;
}
