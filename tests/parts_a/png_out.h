// Writes a 512 x 384 frame to a PNG file, for looking at the stills.
#pragma once
#include <cstdint>
#include <string>

bool WriteFramePng(const std::string& path, const uint32_t* pixels, int width, int height);
