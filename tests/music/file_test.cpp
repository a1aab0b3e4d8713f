// The committed music file, as the show's player sees it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/music/meter.h"

namespace {

const std::string kMusic = std::string(HARVELA_SOURCE_DIR) + "/resources/Harvela.ogg";

class MusicFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ov_fopen(kMusic.c_str(), &file_), 0) << kMusic; open_ = true; }
    void TearDown() override {
        if (open_) ov_clear(&file_);
    }
    OggVorbis_File file_{};
    bool open_ = false;
};

TEST_F(MusicFile, IsStereoAndOutlastsTheShow) {
    vorbis_info* info = ov_info(&file_, -1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 48000);
    ogg_int64_t frames = ov_pcm_total(&file_, -1);
    EXPECT_GE(static_cast<double>(frames) / info->rate, 253.5);
}

// Decoded: no offset, silence once the show has ended at 253 s, a true peak at most
// -1 dBFS and an integrated loudness of -16 LUFS within 1.5 LU.
TEST_F(MusicFile, DecodedLevelsMeetTheTargets) {
    std::vector<float> left, right;
    int section = 0;
    float** pcm = nullptr;
    long got;
    while ((got = ov_read_float(&file_, &pcm, 4096, &section)) > 0) {
        left.insert(left.end(), pcm[0], pcm[0] + got);
        right.insert(right.end(), pcm[1], pcm[1] + got);
    }
    ASSERT_EQ(got, 0) << "decode error";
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
    EXPECT_NEAR(musictest::IntegratedLoudness(left, right), -16.0, 1.5);
}

}  // namespace
