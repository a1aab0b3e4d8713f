// The committed music file, as the show's player sees it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>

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

// Decoded: no clipped sample (peak below -1 dBFS), no offset, and silence once the show
// has ended at 253 s.
TEST_F(MusicFile, DecodesBelowFullScaleWithoutOffsetAndEndsInSilence) {
    double peak = 0.0, sum = 0.0, tail = 0.0;
    long long frames = 0;
    int section = 0;
    float** pcm = nullptr;
    long got;
    while ((got = ov_read_float(&file_, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < 2; ++c) {
                double v = pcm[c][i];
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, std::fabs(v));
                sum += v;
                if (frames + i >= 253LL * 48000 + 4800) tail = std::max(tail, std::fabs(v));
            }
        }
        frames += got;
    }
    ASSERT_EQ(got, 0) << "decode error";
    EXPECT_LT(peak, 0.891);  // -1 dBFS
    EXPECT_LT(std::fabs(sum / (2.0 * frames)), 1e-3);
    EXPECT_LT(tail, 1e-4);
}

}  // namespace
