// Pictures and palettes decoded from the program's resources.
#pragma once
#include <cstdint>
#include <vector>

// A decoded picture: rows top to bottom, pixels 0x00RRGGBB, nothing between rows.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height
};

// 256 colours of a palette, entry k = colour k, 0x00RRGGBB.
constexpr int kColorRampSize = 256;
using ColorRamp = uint32_t[kColorRampSize];

// Decodes JPEG bytes to 0x00RRGGBB pixels, top row first; reports the size and channel count
// (as soon as the header is read). A grey JPEG gives grey pixels (the same byte three times).
// Returns an empty vector when the bytes are not a decodable colour or grey JPEG.
std::vector<uint32_t> DecodeJpeg(int32_t* width, int32_t* height, int32_t* channels,
                                 const unsigned char* data, uint32_t size);

// Decodes the picture resource (type, id) into image. A picture that is not a JPEG or of
// another size than the resource script records becomes black at the recorded size; a resource
// that does not exist records no size and gives an empty picture.
void LoadJpegImage(Image* image, const char* type, int id);
// The same, returning the pixels alone (textures: the caller knows the size).
std::vector<uint32_t> LoadJpegPixels(const char* type, int id);
// Fills ramp from the 768-byte palette resource (type, id): red, green, blue triples; a shorter
// palette fills its own entries only, a missing one makes the ramp black.
void LoadColorRamp(const char* type, int id, uint32_t* ramp);
