// A 5x7 bitmap font for the few letters of the window's right-button menu (SDL draws no text).
#pragma once
#include <cstdint>

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Row r of the glyph for c: bit 4 is the leftmost column. Unknown characters are blank.
uint8_t GlyphRow(char c, int r);
