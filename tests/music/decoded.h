// The committed music file decoded to two channels of floats, as the show's player hears it.
#pragma once

#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

namespace musictest {

inline const std::string& MusicPath() {
    static const std::string path = std::string(HARVELA_SOURCE_DIR) + "/resources/Harvela.ogg";
    return path;
}

// False if the file cannot be opened or a decoding error comes before its end.
inline bool DecodeMusic(std::vector<float>& left, std::vector<float>& right) {
    OggVorbis_File file{};
    if (ov_fopen(MusicPath().c_str(), &file) != 0) return false;
    int section = 0;
    float** pcm = nullptr;
    long got;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        left.insert(left.end(), pcm[0], pcm[0] + got);
        right.insert(right.end(), pcm[1], pcm[1] + got);
    }
    ov_clear(&file);
    return got == 0;
}

}  // namespace musictest
