// The committed music file, as the show's player sees it; its levels on the decoding the
// shape's measures share (one program, decoded_fixture.h).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/music/decoded.h"
#include "tests/music/decoded_fixture.h"
#include "tests/music/meter.h"

namespace {

class MusicFile : public musictest::DecodedMusic {};

TEST_F(MusicFile, IsStereoAndOutlastsTheShow) {
    OggVorbis_File file{};
    ASSERT_EQ(ov_fopen(musictest::MusicPath().c_str(), &file), 0) << musictest::MusicPath();
    vorbis_info* info = ov_info(&file, -1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 48000);
    ogg_int64_t frames = ov_pcm_total(&file, -1);
    EXPECT_GE(static_cast<double>(frames) / info->rate, 253.5);
    ov_clear(&file);
}

// Decoded: no offset, silence once the show has ended at 253 s, a true peak at most
// -1 dBFS and an integrated loudness of -19 LUFS within 1 LU. (The other scenes sit
// 3.5-8 LU under the climax, which keeps its headroom under the limiter: the whole piece
// averages lower than the -16 of a flatter mix.)
TEST_F(MusicFile, DecodedLevelsMeetTheTargets) {
    const std::vector<float>& left = L();
    const std::vector<float>& right = R();
    double sum = 0.0, tail = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << i;
        sum += static_cast<double>(left[i]) + right[i];
        if (i >= 253 * 48000 + 4800) tail = std::max(tail, std::fabs(static_cast<double>(left[i])) + std::fabs(right[i]));
    }
    EXPECT_LT(std::fabs(sum / (2.0 * static_cast<double>(left.size()))), 1e-3);
    EXPECT_LT(tail, 1e-4);
    EXPECT_LE(musictest::TruePeakDb(left), -1.0);
    EXPECT_LE(musictest::TruePeakDb(right), -1.0);
    EXPECT_NEAR(musictest::IntegratedLoudness(left, right), -19.0, 1.0);
}

}  // namespace
