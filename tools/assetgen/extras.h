// The palettes and the review sheet.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PaletteJob {
    const char* type;
    int id;
    std::vector<uint8_t> bytes;  // 768: red, green, blue for entries 0 ... 255
};

// The four palettes of the shaded objects.
std::vector<PaletteJob> AllPalettes();

// One picture of the contact sheet: decoded pixels and a label.
struct SheetEntry {
    std::string label;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
// Writes every entry, scaled to fit a cell and labelled, into one PNG.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries);
