// PNG files of 0xXXRRGGBB pictures: 8-bit RGB, the top byte dropped.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes width x height pixels (rows top to bottom) to f as an RGB PNG, without any time or
// text chunk, so the same pixels always give the same bytes. False on an I/O error.
bool WritePng(std::FILE* f, const uint32_t* pixels, int32_t width, int32_t height);

// Reads an 8-bit RGB PNG into 0x00RRGGBB pixels. False when the file is missing or not one.
bool ReadPng(const std::string& path, int32_t* width, int32_t* height, std::vector<uint32_t>* pixels);
