// Writing the rendered piece: Ogg Vorbis (quality-based VBR, fixed stream serial so the
// same samples always give the same bytes) and 16-bit WAV for inspection.
#pragma once

#include <cstdint>
#include <string>

namespace musicgen {

class Renderer;

struct EncodeStats {
    int64_t frames = 0;
    double peak = 0.0;      // largest absolute sample before encoding
    double sumSquares = 0.0;
    double sum = 0.0;       // for the DC offset
    bool finite = true;     // no NaN or infinity met
};

// Pulls the whole song from the renderer and writes it to oggPath (and to wavPath if that
// is not empty). Returns false with a message in `error` on failure.
bool EncodePiece(Renderer& renderer, const std::string& oggPath, const std::string& wavPath,
                 EncodeStats& stats, std::string& error);

// Stream serial of every file we write: any fixed number makes the output reproducible.
constexpr int kStreamSerial = 0x48617276;  // "Harv"
constexpr float kVorbisQuality = 0.5f;

}  // namespace musicgen
