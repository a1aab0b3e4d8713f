// Baseline JPEG encoding of 8-bit RGB pictures, the same bytes on every run.
#pragma once
#include <cstdint>
#include <vector>

// Encodes width × height RGB bytes (rows top to bottom). fullChroma keeps colour at full
// resolution (4:4:4) for text, glows and sprites; otherwise colour is halved both ways (4:2:0).
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality, bool fullChroma);

// Decodes JPEG bytes back to RGB (for the contact sheet); false if they are not a JPEG.
bool DecodeJpegRgb(const std::vector<uint8_t>& jpeg, int* width, int* height, std::vector<uint8_t>* rgb);
