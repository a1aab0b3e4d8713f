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

namespace ogg_files {

// Writes seconds of a 440 Hz tone, stereo at 44100 Hz, as Ogg Vorbis.
inline void WriteOgg(const std::string& path, double seconds) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 2, 44100, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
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
    const long total = static_cast<long>(seconds * 44100);
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const float v = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 440.0 * (done + i) / 44100.0));
                buf[0][i] = v;
                buf[1][i] = v;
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
    for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = 0;
    const uint32_t crc = PageCrc(&bytes[last], lastSize);
    for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return true;
}

}  // namespace ogg_files
