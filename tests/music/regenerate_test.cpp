// Rendering the piece again gives exactly the committed file, with every sample finite; and
// the same rendering shows how hard the mix drives the limiter and how loud the snare sits
// against the lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/fixed.h"
#include "tools/musicgen/composition.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/encoder.h"
#include "tools/musicgen/instruments.h"
#include "tools/musicgen/renderer.h"

namespace {

// Reads in binary mode so the bytes arrive unaltered; a file that cannot be opened gives an empty
// vector, not an error.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One rendering for the whole program.
class Regenerate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("harvela_music_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string out = (dir / "Harvela.ogg").string();
        song_ = new musicgen::Song(musicgen::ComposeHarvela());
        renderer_ = new musicgen::Renderer(*song_);
        renderer_->KeepMeasures();
        encoded_ = musicgen::EncodePiece(*renderer_, out, "", stats_, error_);
        fresh_ = ReadAll(out);
        fs::remove_all(dir);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete song_;
    }
    void SetUp() override { ASSERT_TRUE(encoded_) << error_; }
    // The limiter's gain reduction in dB at a frame.
    static double ReductionDb(size_t frame) { return -20.0 * std::log10(renderer_->LimiterGain()[frame]); }
    static size_t Frame(double seconds) { return static_cast<size_t>(TruncToInt32(seconds * musicgen::kSampleRateD)); }

    static inline musicgen::Song* song_ = nullptr;
    static inline musicgen::Renderer* renderer_ = nullptr;
    static inline musicgen::EncodeStats stats_;
    static inline std::string error_;
    static inline bool encoded_ = false;
    static inline std::vector<char> fresh_;
};

TEST_F(Regenerate, RenderingAgainGivesTheCommittedBytes) {
    EXPECT_TRUE(stats_.finite);
    EXPECT_EQ(stats_.frames, song_->lengthSamples);
    EXPECT_LE(stats_.peak, musicgen::kCeiling + 1e-6);
    std::vector<char> committed = ReadAll(std::string(HARVELA_SOURCE_DIR) + "/resources/Harvela.ogg");
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(fresh_.size(), committed.size());
    EXPECT_TRUE(fresh_ == committed) << "resources/Harvela.ogg is out of date: run musicgen";
}

// The climax (186.71 - 213.37 s) has headroom: the limiter takes more than 3 dB for under
// 2 % of it and never more than 6 dB, and no backbeat snare is cut by more than 2 dB.
TEST_F(Regenerate, TheClimaxHasHeadroomIntoTheLimiter) {
    ASSERT_EQ(renderer_->LimiterGain().size(), static_cast<size_t>(song_->lengthSamples));
    size_t over3 = 0;
    double most = 0.0;
    for (size_t i = Frame(186.71); i < Frame(213.37); ++i) {
        const double db = ReductionDb(i);
        over3 += db > 3.0 ? 1 : 0;
        most = std::max(most, db);
    }
    const double share = static_cast<double>(over3) / static_cast<double>(Frame(213.37) - Frame(186.71));
    std::printf("scene seven: limiter over 3 dB for %.2f %%, at most %.1f dB\n", 100.0 * share, most);
    EXPECT_LT(share, 0.02);
    EXPECT_LE(most, 6.0);

    int snares = 0;
    for (const musicgen::Note& n : song_->tracks[musicgen::kSnare].notes) {
        const double inBar = std::fmod(n.beat, 4.0);
        if (n.beat < 448.0 || n.beat >= 512.0 || (inBar != 1.0 && inBar != 3.0)) continue;
        const size_t start = static_cast<size_t>(musicgen::BeatToSample(*song_, n.beat));
        double cut = 0.0;
        for (size_t i = start; i < start + Frame(0.03); ++i) cut = std::max(cut, ReductionDb(i));
        EXPECT_LE(cut, 2.0) << "snare at beat " << n.beat;
        ++snares;
    }
    EXPECT_GE(snares, 28);
}

// The snare sits under the lead: where both play in the groove scenes (the theme over scene
// four's last eight bars, the climax), the snare's energy is at least 3 dB under the lead
// line's (the lead, and the climax's brass).
TEST_F(Regenerate, TheSnareSitsUnderTheLead) {
    const auto& perSecond = renderer_->TrackEnergyPerSecond();
    auto energy = [&](musicgen::Instrument track, int from, int to) {
        double e = 0.0;
        for (int s = from; s < to && s < static_cast<int>(perSecond[track].size()); ++s) e += perSecond[track][s];
        return 10.0 * std::log10(e + 1e-30);
    };
    for (auto [from, to] : {std::pair{120, 132}, std::pair{187, 213}}) {
        const double snare = energy(musicgen::kSnare, from, to);
        const double lead = 10.0 * std::log10(std::pow(10.0, energy(musicgen::kLead, from, to) / 10.0) +
                                              std::pow(10.0, energy(musicgen::kBrass, from, to) / 10.0));
        std::printf("%d-%d s: snare %.1f dB against the lead\n", from, to, snare - lead);
        EXPECT_LE(snare, lead - 3.0) << from;
    }
}

}  // namespace
