/*
 * Pulls the piece from the renderer in blocks of up to 4096 stereo frames, measures them, and
 * writes them as Ogg Vorbis and, if asked, as 16-bit WAV. The WAV header goes out before any
 * sound, with sizes taken from the renderer's frame count. On the Vorbis side samples become
 * blocks, blocks become packets, and packets are gathered into pages by WritePages. The libvorbis
 * and file handles are held by objects with destructors, so an error return at any stage needs no
 * cleanup code of its own.
 */
#include "tools/musicgen/encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/musicgen/dsp.h"
#include "tools/musicgen/renderer.h"

namespace musicgen {

namespace {

// Lets a unique_ptr own a C file, so the early returns in EncodePiece close whatever was opened.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool WriteAll(FILE* f, const void* data, size_t size) { return std::fwrite(data, 1, size, f) == size; }

// Shifts the bytes out lowest first, so the result does not depend on the host's byte order:
// 0x0102 in two bytes gives 02 01.
void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// The header is 44 bytes, and the size after the first tag excludes that tag and itself, hence 36
// + data. With 4 bytes per stereo frame, 1000 frames give 4000 data bytes and a first size of
// 4036. The renderer must then deliver exactly `frames` frames, since the header is not revisited.
std::vector<unsigned char> WavHeader(int64_t frames) {
    uint32_t dataBytes = static_cast<uint32_t>(frames * 4);
    std::vector<unsigned char> h;
    for (char c : std::string("RIFF")) h.push_back(static_cast<unsigned char>(c));
    PutLe(h, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<unsigned char>(c));
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);  // PCM
    PutLe(h, 2, 2);
    PutLe(h, kSampleRate, 4);
    PutLe(h, kSampleRate * 4, 4);
    PutLe(h, 4, 2);
    PutLe(h, 16, 2);
    for (char c : std::string("data")) h.push_back(static_cast<unsigned char>(c));
    PutLe(h, dataBytes, 4);
    return h;
}

// Clamping comes first so that loud samples saturate instead of wrapping. Half a step is added
// away from zero before the cut to an integer: 0.5 becomes 16383.5, then 16384, and -0.5 becomes
// -16384. Full scale is 32767 both ways.
int16_t ToPcm16(float v) {
    double x = Clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0;
    return static_cast<int16_t>(TruncToInt32(x >= 0.0 ? x + 0.5 : x - 0.5));
}

// The libvorbis encoder state, torn down in the right order whatever happens.
struct VorbisState {
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state os{};
    // Each flag is raised once its group has been set up, so the destructor clears just what
    // exists when EncodePiece returns early.
    bool infoInit = false, dspInit = false, streamInit = false;
    // Teardown runs in reverse of setup: the block belongs to the dsp state, and the dsp state
    // refers to the info, so the info must go last.
    ~VorbisState() {
        if (streamInit) ogg_stream_clear(&os);
        if (dspInit) {
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        if (infoInit) {
            vorbis_comment_clear(&vc);
            vorbis_info_clear(&vi);
        }
    }
};

// Without `flush`, libogg hands out a page once enough data has gathered and keeps the rest for
// later. With it, partly filled pages are forced out too, which the headers and the end of the
// stream need.
bool WritePages(VorbisState& s, FILE* f, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&s.os, &page) : ogg_stream_pageout(&s.os, &page)) {
        if (!WriteAll(f, page.header, static_cast<size_t>(page.header_len)) ||
            !WriteAll(f, page.body, static_cast<size_t>(page.body_len)))
            return false;
    }
    return true;
}

}  // namespace

bool EncodePiece(Renderer& renderer, const std::string& oggPath, const std::string& wavPath, EncodeStats& stats,
                 std::string& error) {
    File ogg(std::fopen(oggPath.c_str(), "wb"));
    if (!ogg) {
        error = "cannot write " + oggPath;
        return false;
    }
    File wav;
    if (!wavPath.empty()) {
        wav.reset(std::fopen(wavPath.c_str(), "wb"));
        if (!wav) {
            error = "cannot write " + wavPath;
            return false;
        }
        std::vector<unsigned char> h = WavHeader(renderer.TotalFrames());
        if (!WriteAll(wav.get(), h.data(), h.size())) {
            error = "cannot write " + wavPath;
            return false;
        }
    }

    VorbisState s;
    vorbis_info_init(&s.vi);
    vorbis_comment_init(&s.vc);
    s.infoInit = true;
    if (vorbis_encode_init_vbr(&s.vi, 2, kSampleRate, kVorbisQuality) != 0) {
        error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment_add_tag(&s.vc, "TITLE", "Harvela");
    vorbis_analysis_init(&s.vd, &s.vi);
    vorbis_block_init(&s.vd, &s.vb);
    s.dspInit = true;
    ogg_stream_init(&s.os, kStreamSerial);
    s.streamInit = true;

    // A Vorbis stream must open with these three packets in this order. Flushing them afterwards
    // makes the first audio packet start on a fresh page, as the Ogg mapping of Vorbis requires.
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&s.vd, &s.vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&s.os, &header);
    ogg_stream_packetin(&s.os, &comments);
    ogg_stream_packetin(&s.os, &codebooks);
    if (!WritePages(s, ogg.get(), true)) {
        error = "write failed: " + oggPath;
        return false;
    }

    constexpr int kChunk = 4096;
    std::vector<float> left(kChunk), right(kChunk);
    std::vector<int16_t> pcm(2 * kChunk);
    bool eos = false;
    // A render of 0 frames marks the end of the song. That last pass still runs the block loop
    // below, to drain what the encoder holds back.
    while (!eos) {
        int got = renderer.Render(left.data(), right.data(), kChunk);
        for (int i = 0; i < got; ++i) {
            double l = left[static_cast<size_t>(i)], r = right[static_cast<size_t>(i)];
            // A NaN compares false with everything, so the peak test below would pass over it; the
            // flag records it separately.
            if (!std::isfinite(l) || !std::isfinite(r)) stats.finite = false;
            double a = std::fabs(l) > std::fabs(r) ? std::fabs(l) : std::fabs(r);
            if (a > stats.peak) stats.peak = a;
            // Both channels go into the same sums, so an average must divide by twice the frame
            // count.
            stats.sumSquares += l * l + r * r;
            stats.sum += l + r;
        }
        stats.frames += got;
        if (wav) {
            for (int i = 0; i < got; ++i) {
                pcm[2 * static_cast<size_t>(i)] = ToPcm16(left[static_cast<size_t>(i)]);
                pcm[2 * static_cast<size_t>(i) + 1] = ToPcm16(right[static_cast<size_t>(i)]);
            }
            if (!WriteAll(wav.get(), pcm.data(), static_cast<size_t>(got) * 4)) {
                error = "write failed: " + wavPath;
                return false;
            }
        }
        if (got > 0) {
            // The buffer belongs to libvorbis. It is filled first, and the next call tells the
            // encoder how many frames are valid.
            float** buffer = vorbis_analysis_buffer(&s.vd, got);
            std::copy(left.begin(), left.begin() + got, buffer[0]);
            std::copy(right.begin(), right.begin() + got, buffer[1]);
            vorbis_analysis_wrote(&s.vd, got);
        } else {
            // A count of zero lets libvorbis finish its last blocks and mark the final packet as
            // the end of the stream.
            vorbis_analysis_wrote(&s.vd, 0);  // end of stream
        }
        // One chunk may complete several blocks or none, so both loops run until libvorbis has
        // nothing more to give.
        while (vorbis_analysis_blockout(&s.vd, &s.vb) == 1) {
            vorbis_analysis(&s.vb, nullptr);
            vorbis_bitrate_addblock(&s.vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&s.vd, &packet)) {
                ogg_stream_packetin(&s.os, &packet);
                if (!WritePages(s, ogg.get(), false)) {
                    error = "write failed: " + oggPath;
                    return false;
                }
            }
        }
        if (got == 0) eos = true;
    }
    if (!WritePages(s, ogg.get(), true)) {
        error = "write failed: " + oggPath;
        return false;
    }
    // FileCloser drops the result of fclose, so buffered data is pushed out here, where a full
    // disk can still be reported.
    if (std::fflush(ogg.get()) != 0 || (wav && std::fflush(wav.get()) != 0)) {
        error = "write failed";
        return false;
    }
    return true;
}

}  // namespace musicgen
