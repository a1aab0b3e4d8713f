// The mix as a demanding listener hears it, measured on the decoded committed file: hits that
// stand out of what leads into them, a climax with a loudness range, a breath before scene
// five, a low end small speakers can play with a clear bass pitch, a wide image that folds
// down to mono, and a fade that reaches silence smoothly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "tests/music/decoded_fixture.h"
#include "tests/music/listening.h"
#include "tests/music/meter.h"
#include "tests/music/third_octaves.h"
#include "tools/musicgen/composition.h"
#include "tools/musicgen/dsp.h"

namespace {

using musictest::At;

class Goals : public musictest::DecodedMusic {
protected:
    static double Loudness(double from, double to) {
        return musictest::IntegratedLoudness(L().data(), R().data(), At(from), At(to));
    }
    static double Rise(double t) { return musictest::HitRiseDb(L(), R(), t); }
};

struct Scene {
    const char* name;
    double from, to;
    bool groove;  // a scene driven by the full drum groove
};
constexpr Scene kScenes[] = {{"one", 0.0, 53.37, false},      {"two", 53.37, 80.04, true},
                             {"three", 80.04, 106.71, false}, {"four", 106.71, 132.0, true},
                             {"five", 132.0, 160.04, true},   {"six", 160.04, 186.71, false},
                             {"seven", 186.71, 213.37, true}, {"eight", 213.37, 253.0, false}};

// The climax's downbeat and its lift a tone up each stand at least 6 dB over the loudest
// moment of the 1.5 s before them.
TEST_F(Goals, TheClimaxHitsStandSixDbOverTheirApproach) {
    for (double t : {186.71, 200.04}) {
        const double rise = Rise(t);
        std::printf("hit at %.2f s: %+.1f dB\n", t, rise);
        EXPECT_GE(rise, 6.0) << t;
    }
}

// The climax breathes: its loudness range is at least 3 LU (a lower first half, the breath
// of bar 119, the lift a step up).
TEST_F(Goals, TheClimaxHasALoudnessRange) {
    const double lra = musictest::LoudnessRange(L(), R(), 186.71, 213.37);
    std::printf("scene seven loudness range %.1f LU\n", lra);
    EXPECT_GE(lra, 3.0);
}

// The shape of the spectrum (third-octave levels from 40 Hz to 10 kHz, the mean level change
// taken out) in the 3 s after t against the 3 s before: the RMS of the difference, in dB.
double TextureChangeDb(const std::vector<float>& l, const std::vector<float>& r, double t) {
    auto before = musictest::ThirdOctaveSpectrum(l, r, At(t - 3.0), At(t - 0.05));
    auto after = musictest::ThirdOctaveSpectrum(l, r, At(t + 0.3), At(t + 3.3));
    std::vector<double> d;
    double mean = 0.0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].centre < 39.0 || before[i].centre > 10500.0) continue;
        d.push_back(after[i].db - before[i].db);
        mean += d.back();
    }
    mean /= static_cast<double>(d.size());
    double sum = 0.0;
    for (double x : d) sum += (x - mean) * (x - mean);
    return std::sqrt(sum / static_cast<double>(d.size()));
}

// Every scene lands: five on a hit at least 4 dB over their approach, the two where the
// drums stop (the story at 160.04 s, the campfire at 213.37 s) on a change of texture, the
// spectrum's shape moving by at least 6 dB.
TEST_F(Goals, EverySceneEntranceLands) {
    for (double t : {53.37, 80.04, 106.71, 132.0, 186.71}) {
        const double rise = Rise(t);
        std::printf("entrance %.2f s: hit %+.1f dB\n", t, rise);
        EXPECT_GE(rise, 4.0) << t;
    }
    for (double t : {160.04, 213.37}) {
        const double change = TextureChangeDb(L(), R(), t);
        std::printf("entrance %.2f s: texture change %.1f dB\n", t, change);
        EXPECT_GE(change, 6.0) << t;
    }
}

// Scene five's seven cues each stand at least 4 dB over the groove between them.
TEST_F(Goals, SceneFiveCuesStandOutOfTheGroove) {
    for (double t : {146.71, 148.37, 150.04, 151.71, 153.37, 155.46, 158.37}) {
        const double rise = Rise(t);
        std::printf("cue %.2f s: %+.1f dB\n", t, rise);
        EXPECT_GE(rise, 4.0) << t;
    }
}

// The picture fades to black from 130 s: the music draws breath, at least 3 LU under the
// four seconds before, so that scene five's first hit comes out of a lull.
TEST_F(Goals, TheMusicDrawsBreathBeforeSceneFive) {
    const double approach = Loudness(126.0, 130.0), breath = Loudness(130.0, 132.0);
    std::printf("126-130 s %.1f LUFS, 130-132 s %.1f LUFS\n", approach, breath);
    EXPECT_LE(breath, approach - 3.0);
}

// Small speakers play the piece: no scene has more than a quarter of its energy below 60 Hz.
TEST_F(Goals, TheLowEndIsPlayable) {
    for (const Scene& s : kScenes) {
        const double sub = musictest::BandShare(L(), R(), s.from, s.to, 0.0, 60.0);
        std::printf("scene %-5s below 60 Hz %4.1f %%\n", s.name, 100.0 * sub);
        EXPECT_LE(sub, 0.25) << s.name;
    }
}

// The bass line's pitch is clear: in the groove scenes the intended root of each bar (as the
// score writes it) holds at least 40 % of the mix's 60-120 Hz energy, against the kick's
// tail, the fifths and whatever else sounds there.
TEST_F(Goals, TheBassRootIsClearInTheGrooveScenes) {
    const musicgen::Song song = musicgen::ComposeHarvela();
    const double bar = 4.0 * musicgen::kBeatSamples / musicgen::kSampleRateD;
    const double offset = static_cast<double>(song.offsetSamples) / musicgen::kSampleRateD;
    for (const Scene& s : kScenes) {
        if (!s.groove) continue;
        std::vector<musictest::RootSpan> spans;
        for (const auto& [index, pitch] : song.bassRoots) {
            const double from = offset + bar * index, to = from + bar;
            if (from >= s.from - 0.02 && to <= s.to + 0.02) spans.push_back({from, to, pitch});
        }
        ASSERT_FALSE(spans.empty()) << s.name;
        const double share = musictest::BassRootShare(L(), R(), spans);
        std::printf("scene %-5s bass root %4.1f %% of 60-120 Hz over %zu bars\n", s.name, 100.0 * share,
                    spans.size());
        EXPECT_GE(share, 0.40) << s.name;
    }
}

// The groove scenes are wide (channel correlation at most 0.75) and still whole in mono (the
// fold-down at most 1.5 dB quieter).
TEST_F(Goals, TheImageIsWideAndFoldsDownToMono) {
    for (const Scene& s : kScenes) {
        if (!s.groove) continue;
        const musictest::Image image = musictest::StereoImage(L(), R(), s.from, s.to);
        std::printf("scene %-5s correlation %.2f, mono fold-down %.2f dB quieter\n", s.name, image.correlation,
                    image.monoLossDb);
        EXPECT_LE(image.correlation, 0.75) << s.name;
        EXPECT_LE(image.monoLossDb, 1.5) << s.name;
    }
}

// Short-term loudness (3 s windows every 0.1 s, K-weighted) from 0 to 253 s, each reading
// with the time at which its window ends.
std::vector<std::pair<double, double>> ShortTermLoudness(const std::vector<float>& l, const std::vector<float>& r) {
    const std::vector<double> tenth = musictest::KWeightedPowers(l.data(), r.data(), 0, At(253.0));
    std::vector<std::pair<double, double>> readings;
    double sum = 0.0;
    for (size_t i = 0; i < tenth.size(); ++i) {
        sum += tenth[i];
        if (i >= 30) sum -= tenth[i - 30];
        if (i >= 29) readings.push_back({0.1 * static_cast<double>(i + 1), musictest::Lufs(sum / 30.0)});
    }
    return readings;
}

// The climax is the one clear peak: its median short-term loudness (windows wholly inside
// the scene) stands at least 1.5 LU over every other scene's, and the loudest short-term
// reading of the whole piece lies inside it.
TEST_F(Goals, TheClimaxIsTheOneClearPeak) {
    const auto readings = ShortTermLoudness(L(), R());
    std::vector<double> medians;
    for (const Scene& s : kScenes) {
        std::vector<double> inside;
        for (const auto& [end, lufs] : readings)
            if (end >= s.from + 3.0 && end <= s.to) inside.push_back(lufs);
        std::nth_element(inside.begin(), inside.begin() + inside.size() / 2, inside.end());
        medians.push_back(inside[inside.size() / 2]);
        std::printf("scene %-5s median short-term %.1f LUFS\n", s.name, medians.back());
    }
    for (size_t i = 0; i < medians.size(); ++i) {
        if (i != 6) EXPECT_GE(medians[6] - medians[i], 1.5) << kScenes[i].name;
    }
    const auto loudest = *std::max_element(readings.begin(), readings.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
    std::printf("loudest short-term %.1f LUFS, window ending at %.1f s\n", loudest.second, loudest.first);
    EXPECT_GT(loudest.first, 186.71 + 3.0);
    EXPECT_LE(loudest.first, 213.37);
}

// The fade reaches silence at 253 s without a knee: from 250 s, no 100 ms falls more than
// 6 dB below the one before while the music is above -55 dBFS, none rises, and it is
// silent after 253 s.
TEST_F(Goals, TheFadeReachesSilenceSmoothly) {
    double previous = musictest::RmsDb(L(), R(), 249.9, 250.0);
    for (double t = 250.0; t < 252.95; t += 0.1) {
        const double level = musictest::RmsDb(L(), R(), t, t + 0.1);
        if (previous > -55.0) {
            EXPECT_GE(level, previous - 6.0) << t;
        }
        EXPECT_LE(level, previous + 0.5) << t;
        previous = level;
    }
    std::printf("level at 252.9 s %.1f dBFS\n", previous);
    EXPECT_LE(musictest::RmsDb(L(), R(), 253.0, 253.5), -70.0);
}

}  // namespace
