// The program's icon, one design at any size: the embedded 32 x 32 one and the desktop's
// hicolor icons are the same drawing, each painted at its own size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The sizes installed into the desktop's hicolor icon theme.
inline constexpr int kDesktopIconSizes[] = {32, 48, 64, 128, 256};

// The icon at size x size pixels as red, green, blue, alpha bytes per pixel, top row first.
std::vector<uint8_t> PaintIcon(int size);

// The embedded 32 x 32 icon (4096 bytes).
inline std::vector<uint8_t> MakeIcon() { return PaintIcon(32); }

// Writes the icon at size x size pixels as a PNG.
bool WriteIconPng(const std::string& path, int size);
