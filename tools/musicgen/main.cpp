// musicgen: renders the piece and writes it as Ogg Vorbis (and optionally WAV).
//   musicgen OUT.ogg [--wav OUT.wav] [--mix] [--limiter GAIN.f32] [--solo TRACK,TRACK...]
// --mix prints each track's level, for balancing the arrangement; --limiter writes the
// limiter's gain for every frame (raw 32-bit floats); --solo keeps only the named tracks'
// notes (stems for measuring, not the piece: the master chain still runs on them).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/musicgen/composition.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/encoder.h"
#include "tools/musicgen/renderer.h"

int main(int argc, char** argv) {
    std::string ogg, wav, gainPath, solo;
    bool mix = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            wav = argv[++i];
        } else if (std::strcmp(argv[i], "--limiter") == 0 && i + 1 < argc) {
            gainPath = argv[++i];
        } else if (std::strcmp(argv[i], "--solo") == 0 && i + 1 < argc) {
            solo = std::string(",") + argv[++i] + ",";
        } else if (std::strcmp(argv[i], "--mix") == 0) {
            mix = true;
        } else if (ogg.empty() && argv[i][0] != '-') {
            ogg = argv[i];
        } else {
            ogg.clear();
            break;
        }
    }
    if (ogg.empty()) {
        std::fprintf(stderr, "usage: musicgen OUT.ogg [--wav OUT.wav] [--mix] [--limiter GAIN.f32] [--solo TRACK,...]\n");
        return 2;
    }

    auto begin = std::chrono::steady_clock::now();
    musicgen::Song song = musicgen::ComposeHarvela();
    if (!solo.empty())
        for (musicgen::Track& t : song.tracks)
            if (solo.find("," + t.name + ",") == std::string::npos) t.notes.clear();
    musicgen::Renderer renderer(song);
    if (!gainPath.empty()) renderer.KeepMeasures();
    musicgen::EncodeStats stats;
    std::string error;
    if (!musicgen::EncodePiece(renderer, ogg, wav, stats, error)) {
        std::fprintf(stderr, "musicgen: %s\n", error.c_str());
        return 1;
    }
    if (!gainPath.empty()) {
        const std::vector<float>& g = renderer.LimiterGain();
        std::FILE* f = std::fopen(gainPath.c_str(), "wb");
        if (!f || std::fwrite(g.data(), sizeof(float), g.size(), f) != g.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", gainPath.c_str());
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    double length = static_cast<double>(stats.frames) / musicgen::kSampleRateD;
    double n = 2.0 * static_cast<double>(stats.frames);
    std::printf("%s: %.2f s of audio in %.2f s (%.1fx real time)\n", ogg.c_str(), length, seconds, length / seconds);
    std::printf("sample peak %.2f dBFS, rms %.2f dBFS, dc %.2e%s\n", 20.0 * std::log10(stats.peak + 1e-12),
                10.0 * std::log10(stats.sumSquares / n + 1e-24), stats.sum / n, stats.finite ? "" : ", NOT FINITE");
    if (mix) {
        const auto& energy = renderer.TrackEnergy();
        for (size_t i = 0; i < energy.size(); ++i)
            std::printf("  %-8s %7.2f dB\n", song.tracks[i].name.c_str(), 10.0 * std::log10(energy[i] / n + 1e-24));
    }
    return stats.finite ? 0 : 1;
}
