// Small Ogg Vorbis files made by the tests themselves, and a way to make one lie about its length.
#pragma once
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fixed.h"

namespace ogg_files {

// How a tone is written: its channels, its rate and the serial number of its Ogg stream.
struct ToneFormat {
    int channels = 2;
    int rate = 44100;
    int serial = 1234;
};

// Writes seconds of a 440 Hz tone, stereo at 44100 Hz unless told otherwise, as Ogg Vorbis.
inline void WriteOgg(const std::string& path, double seconds, ToneFormat format = {}) {
    const int rate = format.rate;
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, format.channels, rate, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, format.serial);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, page.header_len, f);
        std::fwrite(page.body, 1, page.body_len, f);
    }
    const long total = static_cast<long>(TruncToInt32(seconds * rate));
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const float v = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 440.0 * (done + i) / rate));
                for (int c = 0; c < format.channels; ++c) buf[c][i] = v;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, page.header_len, f);
                    std::fwrite(page.body, 1, page.body_len, f);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    std::fclose(f);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, most significant bit first, from 0.
inline uint32_t PageCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Sets a page's checksum for its bytes at p, n long.
inline void SealPage(uint8_t* p, size_t n) {
    for (int i = 0; i < 4; ++i) p[22 + i] = 0;
    const uint32_t crc = PageCrc(p, n);
    for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// Rewrites the sample rate in the identification header, which fills the file's first page on
// its own, so the file claims that rate and still reads as valid Ogg Vorbis.
inline bool ClaimRate(std::vector<uint8_t>& bytes, uint32_t rate) {
    // The page header is 27 bytes and one lacing value; the packet then holds its type, "vorbis",
    // the version (4 bytes), the channels (1) and the rate (4, little-endian).
    if (bytes.size() < 28 || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes[26] != 1) return false;
    const size_t size = 28 + bytes[27];
    if (bytes.size() < size || std::memcmp(&bytes[29], "vorbis", 6) != 0) return false;
    for (int i = 0; i < 4; ++i) bytes[28 + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
    SealPage(bytes.data(), size);
    return true;
}

// Rewrites the granule position (the length in frames so far) of the file's last page and its
// checksum, so the file claims to be that long and still reads as valid Ogg. Returns false when
// the bytes are not a chain of whole Ogg pages.
inline bool ClaimLength(std::vector<uint8_t>& bytes, uint64_t frames) {
    size_t at = 0, last = 0, lastSize = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 27 || std::memcmp(&bytes[at], "OggS", 4) != 0) return false;
        const size_t segments = bytes[at + 26];
        if (bytes.size() - at < 27 + segments) return false;
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s) size += bytes[at + 27 + s];
        if (bytes.size() - at < size) return false;
        last = at;
        lastSize = size;
        at += size;
    }
    if (lastSize == 0) return false;
    for (int i = 0; i < 8; ++i) bytes[last + 6 + i] = static_cast<uint8_t>(frames >> (8 * i));
    SealPage(&bytes[last], lastSize);
    return true;
}

}  // namespace ogg_files
