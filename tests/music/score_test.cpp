// The score: its notation, its automation lanes, and that the piece puts its accents where
// the show needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/fixed.h"
#include "tools/musicgen/composition.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/instruments.h"
#include "tools/musicgen/notation.h"
#include "tools/musicgen/renderer.h"

namespace musicgen {
namespace {

TEST(Notation, ParsesPitchNames) {
    struct Case {
        const char* name;
        double pitch;
    };
    const Case cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"Eb5", 75}, {"C-1", 0},
                          {"B9", 131}, {"H4", -1}, {"C", -1}, {"C44", -1}, {"c4", -1}, {"", -1}, {"C#", -1}};
    for (const Case& c : cases) EXPECT_EQ(ParsePitch(c.name), c.pitch) << c.name;
}

TEST(Notation, MelodyTimesNotesAndRestsInSixteenths) {
    Track t;
    double beats = AddMelody(t, 8.0, "A4:6 r:2 D5:4 X9:4 F5", 0.5, 0.5);
    EXPECT_DOUBLE_EQ(beats, 4.0);  // 6 + 2 + 4 + 4 sixteenths; the bare word lasts nothing
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_DOUBLE_EQ(t.notes[0].beat, 8.0);
    EXPECT_DOUBLE_EQ(t.notes[0].length, 0.75);
    EXPECT_EQ(t.notes[0].pitch, 69);
    EXPECT_DOUBLE_EQ(t.notes[1].beat, 10.0);
    EXPECT_EQ(t.notes[1].pitch, 74);
}

TEST(Notation, PatternsRepeatOverBarsWithAccents) {
    Track t;
    AddPattern(t, 2, 2, "X.g.", DrumKind::Snare, 1.0);
    ASSERT_EQ(t.notes.size(), 16u);  // two hits per four steps, 32 steps
    EXPECT_DOUBLE_EQ(t.notes[0].beat, 8.0);
    EXPECT_DOUBLE_EQ(t.notes[1].beat, 8.5);
    EXPECT_GT(t.notes[0].velocity, t.notes[1].velocity);
    Track h;
    AddHats(h, 0, 1, "xo.s", 1.0);
    ASSERT_EQ(h.notes.size(), 12u);
    EXPECT_EQ(h.notes[0].drum, DrumKind::ClosedHat);
    EXPECT_EQ(h.notes[1].drum, DrumKind::OpenHat);
    EXPECT_EQ(h.notes[2].drum, DrumKind::Shaker);
}

TEST(Lane, InterpolatesAndHoldsItsEnds) {
    Lane lane{{{4.0, 1.0}, {8.0, 3.0}, {8.0, 5.0}, {12.0, 5.0}}, 0.0};
    EXPECT_DOUBLE_EQ(lane.At(-100.0), 1.0);
    EXPECT_DOUBLE_EQ(lane.At(6.0), 2.0);
    EXPECT_DOUBLE_EQ(lane.At(10.0), 5.0);
    EXPECT_DOUBLE_EQ(lane.At(1e9), 5.0);
    Lane empty{{}, 0.25};
    EXPECT_DOUBLE_EQ(empty.At(3.0), 0.25);
}

// ---- the piece --------------------------------------------------------------------------

class Piece : public ::testing::Test {
protected:
    static void SetUpTestSuite() { song_ = new Song(ComposeHarvela()); }
    static void TearDownTestSuite() {
        delete song_;
        song_ = nullptr;
    }
    static double Seconds(double beat) { return static_cast<double>(BeatToSample(*song_, beat)) / kSampleRateD; }
    // Is there a note of `track` (of `kind` on drum tracks) starting within `tolerance` s of t?
    static bool HitNear(Instrument track, double t, double tolerance, DrumKind kind = DrumKind::Kick) {
        const Track& tr = song_->tracks[static_cast<size_t>(track)];
        for (const Note& n : tr.notes)
            if ((!tr.drums || n.drum == kind) && std::fabs(Seconds(n.beat) - t) <= tolerance) return true;
        return false;
    }
    static Song* song_;
};
Song* Piece::song_ = nullptr;

// The master fades in from silence, holds the closing chord from 245 s to 247 s, then falls
// steadily to silence at 253 s and stays silent.
TEST_F(Piece, LastsPastTheShowAndFadesToSilenceAt253) {
    EXPECT_GE(song_->lengthSamples, 253.5 * kSampleRateD);
    const Lane& m = song_->master;
    auto at = [&](double t) { return m.At(SecondsToBeat(*song_, t)); };
    EXPECT_EQ(at(0.0), 0.0);
    EXPECT_EQ(at(10.0), 1.0);
    EXPECT_EQ(at(245.0), at(247.0));
    for (double t = 247.0; t < 253.0; t += 0.5) EXPECT_LT(at(t + 0.5), at(t)) << t;
    EXPECT_GT(at(250.0), 0.5 * at(245.0));
    EXPECT_EQ(at(253.0), 0.0);
    EXPECT_EQ(at(256.0), 0.0);
}

TEST_F(Piece, EveryNoteIsPlayableAndInsideTheSong) {
    ASSERT_EQ(song_->tracks.size(), static_cast<size_t>(kInstrumentCount));
    for (const Track& t : song_->tracks) {
        EXPECT_FALSE(t.notes.empty()) << t.name;
        for (const Note& n : t.notes) {
            EXPECT_GE(BeatToSample(*song_, n.beat), 0) << t.name;
            EXPECT_LT(BeatToSample(*song_, n.beat + n.length), song_->lengthSamples) << t.name;
            EXPECT_GT(n.length, 0.0) << t.name;
            EXPECT_GT(n.velocity, 0.0) << t.name;
            EXPECT_LE(n.velocity, 1.0) << t.name;
            if (!t.drums) {
                EXPECT_GE(n.pitch, 12.0) << t.name;
                EXPECT_LE(n.pitch, 108.0) << t.name;
            }
        }
    }
}

// The serpent's seven cues, each heard as a stab with an impact, within 50 ms.
TEST_F(Piece, SceneFiveCuesAreAccented) {
    for (double cue : {146.7, 148.38, 150.0, 151.7, 153.38, 155.46, 158.38}) {
        EXPECT_TRUE(HitNear(kStab, cue, 0.05)) << cue;
        EXPECT_TRUE(HitNear(kCymbals, cue, 0.05, DrumKind::Impact)) << cue;
    }
}

// The big flashes and flares of the picture land on impacts, the small ones on crashes; the
// section changes on crashes.
TEST_F(Piece, FlashesAndSceneChangesAreHeard) {
    for (double t : {40.0, 53.4, 80.0, 106.7, 132.0, 186.7, 200.0})
        EXPECT_TRUE(HitNear(kCymbals, t, 0.05, DrumKind::Impact)) << t;
    for (double t : {20.0, 23.0, 26.7, 41.0, 53.4, 59.6, 65.0, 73.0, 80.0, 106.7, 132.0, 186.7, 213.4})
        EXPECT_TRUE(HitNear(kCymbals, t, 0.05, DrumKind::Crash)) << t;
    // The rise into the white flash ends on the flash.
    bool swell = false;
    for (const Note& n : song_->tracks[kEffects].notes)
        if (n.drum == DrumKind::Swell && std::fabs(Seconds(n.beat + n.length) - 186.7) < 0.02 &&
            Seconds(n.beat) <= 185.71)
            swell = true;
    EXPECT_TRUE(swell);
}

// Fewer, bigger hits: impacts only where the picture has its big moments and crashes on the
// rest, not an impact and a crash on every flash (there were 23 and 28).
TEST_F(Piece, HitsAreFewAndBig) {
    int impacts = 0, crashes = 0;
    for (const Note& n : song_->tracks[kCymbals].notes) {
        impacts += n.drum == DrumKind::Impact ? 1 : 0;
        crashes += n.drum == DrumKind::Crash ? 1 : 0;
    }
    EXPECT_LE(impacts, 18);
    EXPECT_LE(crashes, 26);
}

// The builds into the seven scene entrances are not all one riser under one snare roll: at
// most three of them have both in the two bars before the entrance.
TEST_F(Piece, BuildsIntoTheScenesDiffer) {
    int same = 0;
    for (double t : {53.37, 80.04, 106.71, 132.0, 160.04, 186.71, 213.37}) {
        bool riser = false;
        int snares = 0;
        for (const Note& n : song_->tracks[kEffects].notes)
            riser |= n.drum == DrumKind::Riser && Seconds(n.beat + n.length) > t - 0.5 && Seconds(n.beat) < t;
        for (const Note& n : song_->tracks[kSnare].notes)
            snares += Seconds(n.beat) > t - 1.67 && Seconds(n.beat) < t ? 1 : 0;
        same += riser && snares >= 6 ? 1 : 0;
    }
    EXPECT_LE(same, 3);
}

// Melodies are phrased, not played at one velocity: the note levels of each melodic line
// (the level the velocity gives through the patch) spread by at least 3 dB.
TEST_F(Piece, MelodiesArePhrased) {
    for (Instrument track : {kLead, kBrass, kFlute}) {
        const Track& t = song_->tracks[static_cast<size_t>(track)];
        double sum = 0.0, squares = 0.0;
        for (const Note& n : t.notes) {
            const double db = 20.0 * std::log10(1.0 - t.patch.velToGain + t.patch.velToGain * n.velocity);
            sum += db;
            squares += db * db;
        }
        const double count = static_cast<double>(t.notes.size());
        const double spread = std::sqrt(squares / count - (sum / count) * (sum / count));
        EXPECT_GE(spread, 3.0) << t.name;
    }
}

// The hops of scene eight, every 3 s from 231 s: a run rising on the arpeggio from the
// take-off (at least four notes, each higher than the last, before the top), and a bell at
// the top of the hop, halfway through it, when the figure is in the picture; none at the
// take-off.
TEST_F(Piece, SceneEightHopsAreHeard) {
    for (double t = 231.0; t <= 243.0; t += 3.0) {
        EXPECT_TRUE(HitNear(kArp, t, 0.005)) << t;
        std::vector<double> run;
        for (const Note& n : song_->tracks[kArp].notes)
            if (Seconds(n.beat) > t - 0.005 && Seconds(n.beat) < t + 1.5) run.push_back(n.pitch);
        EXPECT_GE(run.size(), 4u) << t;
        for (size_t i = 1; i < run.size(); ++i) EXPECT_GT(run[i], run[i - 1]) << t;
        EXPECT_TRUE(HitNear(kBell, t + 1.5, 0.005)) << t;
        EXPECT_FALSE(HitNear(kBell, t, 0.1)) << t;
        // Their bells ring free of the drums, which have stopped by then: no drum within
        // 1.5 s of a bell to pull it off the beat.
        for (Instrument drums : {kKick, kSnare, kHats, kToms})
            for (const Note& n : song_->tracks[drums].notes)
                EXPECT_GT(std::fabs(Seconds(n.beat) - (t + 1.5)), 1.5) << t;
    }
}

// The fairies appear at 41 s on bells, and scene five's downbeat is on its first moment,
// 132 s: the kick, a stab and the drone together.
TEST_F(Piece, SceneStartsAndAppearancesAreOnTheBeat) {
    EXPECT_TRUE(HitNear(kBell, 41.0, 0.005));
    EXPECT_TRUE(HitNear(kKick, 132.0, 0.005));
    EXPECT_TRUE(HitNear(kStab, 132.0, 0.005));
    EXPECT_TRUE(HitNear(kDrone, 132.0, 0.005));
}

// Notes of a track whose onsets lie in bars [from, to), as (sixteenth in the bar, pitch) per
// bar: what a listener would recognise as the same bar played again.
std::vector<std::vector<std::pair<int, double>>> BarsOf(const Track& t, int from, int to) {
    std::vector<std::vector<std::pair<int, double>>> bars(static_cast<size_t>(to - from));
    for (const Note& n : t.notes) {
        int bar = TruncToInt32(std::floor(n.beat / 4.0));
        if (bar < from || bar >= to) continue;
        int step = static_cast<int>(std::lround((n.beat - 4.0 * bar) * 4.0));
        bars[static_cast<size_t>(bar - from)].push_back({step, n.pitch});
    }
    for (auto& b : bars) std::sort(b.begin(), b.end());
    return bars;
}

// The climax (bars 112-128) is not the fire section (bars 32-48) again: no bar of its lead,
// bass or arpeggio is a bar of the fire's, its chords follow another progression, and its
// second half is in another key.
TEST_F(Piece, TheClimaxIsNotARecapOfTheFire) {
    for (Instrument track : {kBass, kArp}) {
        auto fire = BarsOf(song_->tracks[track], 32, 48);
        auto climax = BarsOf(song_->tracks[track], 112, 128);
        for (size_t i = 0; i < climax.size(); ++i)
            for (size_t j = 0; j < fire.size(); ++j)
                EXPECT_FALSE(!climax[i].empty() && climax[i] == fire[j])
                    << song_->tracks[track].name << ": climax bar " << 112 + i << " = fire bar " << 32 + j;
    }
    auto fireLead = BarsOf(song_->tracks[kLead], 40, 48);
    auto climaxLead = BarsOf(song_->tracks[kBrass], 112, 128);
    for (const auto& c : climaxLead) {
        EXPECT_FALSE(c.empty());
        for (const auto& f : fireLead) EXPECT_NE(c, f);
    }
    EXPECT_TRUE(BarsOf(song_->tracks[kLead], 112, 128) == decltype(climaxLead)(16)) << "the old lead plays on";
    // The same chord may come back, but hardly ever in the same place of the progression.
    auto firePads = BarsOf(song_->tracks[kPad], 32, 48);
    auto climaxPads = BarsOf(song_->tracks[kPad], 112, 128);
    int same = 0;
    for (size_t i = 0; i < climaxPads.size(); ++i) same += climaxPads[i] == firePads[i] ? 1 : 0;
    EXPECT_LE(same, 2);
    // Lifted a tone: the first bar of the second half is the first bar of the first, two
    // semitones up.
    auto shifted = climaxLead[0];
    for (auto& [step, pitch] : shifted) pitch += 2.0;
    EXPECT_EQ(climaxLead[8], shifted);
}

// Scenes two, three, six and eight each have a harmony of their own: no run of three chords
// (a chord: the bar's intended bass root and the pitch classes of the pad chord sounding
// over it) of one scene comes back in another.
TEST_F(Piece, TheCalmerScenesHaveHarmoniesOfTheirOwn) {
    auto chordsOf = [&](int from, int to) {
        std::vector<std::pair<int, std::vector<int>>> chords;  // one per change of chord
        std::vector<int> pad;
        for (int bar = from; bar < to; ++bar) {
            const auto onsets = BarsOf(song_->tracks[kPad], bar, bar + 1)[0];
            if (!onsets.empty()) {
                pad.clear();
                for (const auto& [step, pitch] : onsets)
                    if (step == 0) pad.push_back(TruncToInt32(pitch) % 12);
                std::sort(pad.begin(), pad.end());
                pad.erase(std::unique(pad.begin(), pad.end()), pad.end());
            }
            int root = -1;
            for (const auto& [b, pitch] : song_->bassRoots)
                if (b == bar) root = TruncToInt32(pitch) % 12;
            const std::pair<int, std::vector<int>> chord{root, pad};
            if (chords.empty() || chords.back() != chord) chords.push_back(chord);
        }
        return chords;
    };
    struct Scene {
        const char* name;
        int from, to;
    };
    constexpr Scene kScenes[] = {{"two", 32, 48}, {"three", 48, 64}, {"six", 96, 112}, {"eight", 128, 147}};
    for (const Scene& a : kScenes)
        for (const Scene& b : kScenes) {
            if (&a >= &b) continue;
            const auto x = chordsOf(a.from, a.to), y = chordsOf(b.from, b.to);
            ASSERT_GE(x.size(), 4u) << a.name;
            for (size_t i = 0; i + 3 <= x.size(); ++i)
                for (size_t j = 0; j + 3 <= y.size(); ++j)
                    EXPECT_FALSE(std::equal(x.begin() + i, x.begin() + i + 3, y.begin() + j))
                        << a.name << " chord " << i << " = " << b.name << " chord " << j;
        }
}

// Scene four's groove develops rather than repeats one four-bar loop: every round's
// arpeggio and bass differ, bar by bar, from every other round's.
TEST_F(Piece, SceneFourLoopVaries) {
    for (Instrument track : {kBass, kArp}) {
        for (int a = 64; a < 76; a += 4)
            for (int b = a + 4; b < 80; b += 4) {
                auto first = BarsOf(song_->tracks[track], a, a + 4);
                auto second = BarsOf(song_->tracks[track], b, b + 4);
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_NE(first[i], second[i]) << song_->tracks[track].name << " bar " << b + i << " = " << a + i;
            }
    }
}

// The beat: no kick in the quiet opening before 43 s, four to the bar through scene two
// but for its last half bar, where the band stops for the fill into the glows.
TEST_F(Piece, TheBeatIsEstablishedInSceneTwo) {
    int early = 0, sceneTwo = 0;
    for (const Note& n : song_->tracks[kKick].notes) {
        double t = Seconds(n.beat);
        if (t < 43.0) ++early;
        if (t >= 53.3 && t < 80.0) ++sceneTwo;
    }
    EXPECT_EQ(early, 0);
    EXPECT_EQ(sceneTwo, 62);  // 16 bars of four, less the stop's two
}

// A short song that uses every instrument and every drum sound at full tilt renders finite
// samples that never pass the limiter's ceiling.
TEST(Renderer, EveryInstrumentRendersFiniteWithinTheCeiling) {
    Song song;
    song.tracks = MakeInstruments();
    song.masterGainDb = 12.0;  // drive the limiter hard
    song.lengthSamples = 6 * 48000;
    for (Track& t : song.tracks) {
        if (t.drums) {
            for (int k = 0; k <= static_cast<int>(DrumKind::Shaker); ++k)
                AddHit(t, 0.5 * k, static_cast<DrumKind>(k), 1.0, 2.0);
        } else {
            AddChord(t, 0.0, 4.0, "D2 A3 F4 C5", 1.0);
            AddMelody(t, 4.0, "D5:1 E5:1 F5:1 G5:1 A6:4", 1.0, 1.0);
        }
        t.cutoff.points = {{0.0, -4.0}, {8.0, 4.0}};
    }
    Renderer r(song);
    std::vector<float> l(1000), rr(1000);
    int64_t total = 0;
    double energy = 0.0;
    int got;
    while ((got = r.Render(l.data(), rr.data(), 1000)) > 0) {
        for (int i = 0; i < got; ++i) {
            ASSERT_TRUE(std::isfinite(l[static_cast<size_t>(i)]) && std::isfinite(rr[static_cast<size_t>(i)]));
            ASSERT_LE(std::fabs(l[static_cast<size_t>(i)]), kCeiling + 1e-6);
            ASSERT_LE(std::fabs(rr[static_cast<size_t>(i)]), kCeiling + 1e-6);
            energy += static_cast<double>(l[static_cast<size_t>(i)]) * l[static_cast<size_t>(i)];
        }
        total += got;
    }
    EXPECT_EQ(total, song.lengthSamples);
    EXPECT_GT(energy, 100.0);
    for (size_t i = 0; i < r.TrackEnergy().size(); ++i) EXPECT_GT(r.TrackEnergy()[i], 0.0) << song.tracks[i].name;
}

// A track over the bus skips the compressor: a crash over a loud drone that drives the
// compressor adds to the drone's output exactly what it gives alone. On the bus, the drone
// squeezes the crash and the sum no longer adds up.
TEST(Renderer, ATrackOverTheBusEscapesTheCompressor) {
    auto render = [](bool withDrone, bool withCrash, bool overBus) {
        Song song;
        song.lengthSamples = 96000;
        std::vector<Track> band = MakeInstruments();
        Track drone = band[kPad];
        drone.volumeDb = -9.0;  // drives the compressor; with the crash, still under the ceiling
        drone.duck = 0.0;
        drone.reverbSend = drone.delaySend = 0.0;
        drone.chorus = false;
        if (withDrone) AddChord(drone, 0.0, 4.8, "D3 A3 F4", 1.0);
        Track cymbals = band[kCymbals];
        cymbals.reverbSend = 0.0;
        cymbals.overBus = overBus;
        if (withCrash) AddHit(cymbals, 3.0, DrumKind::Crash, 1.0, 1.0);
        song.tracks = {drone, cymbals};
        Renderer r(song);
        std::vector<float> l(96000), rr(96000);
        r.Render(l.data(), rr.data(), 96000);
        return l;
    };
    for (bool overBus : {true, false}) {
        std::vector<float> both = render(true, true, overBus);
        std::vector<float> drone = render(true, false, overBus);
        std::vector<float> crash = render(false, true, overBus);
        // From 1 s, once the compressor has settled on the drone.
        double worst = 0.0, crashPeak = 0.0, bothPeak = 0.0;
        for (size_t i = 48000; i < both.size(); ++i) {
            worst = std::max(worst, std::fabs(static_cast<double>(both[i]) - drone[i] - crash[i]));
            crashPeak = std::max(crashPeak, std::fabs(static_cast<double>(crash[i])));
            bothPeak = std::max(bothPeak, std::fabs(static_cast<double>(both[i])));
        }
        ASSERT_GT(crashPeak, 0.05);
        ASSERT_LT(bothPeak, 0.9 * kCeiling);  // the limiter stays out of it
        if (overBus)
            EXPECT_LT(worst, 1e-4 * crashPeak);  // float output rounding
        else
            EXPECT_GT(worst, 0.05 * crashPeak);
    }
}

// A track's own equaliser shapes that track alone: a deep cut at the note's pitch takes its
// level down by about the cut, the same cut far above the note leaves it nearly as it was.
TEST(Renderer, ATracksEqualiserCutsOnlyItsBand) {
    auto level = [](std::vector<EqBand> eq) {
        Song song;
        song.lengthSamples = 48000;
        Track t = MakeInstruments()[kBell];
        t.patch.osc[1].level = 0.0;  // the bare sine at A4
        t.delaySend = t.reverbSend = 0.0;
        t.volumeDb = -30.0;  // under the compressor's threshold: the master stays linear
        t.eq = std::move(eq);
        AddChord(t, 0.0, 2.0, "A4", 0.5);
        song.tracks = {t};
        Renderer r(song);
        std::vector<float> l(48000), rr(48000);
        r.Render(l.data(), rr.data(), 48000);
        double e = 0.0;
        for (size_t i = 4800; i < l.size(); ++i) e += static_cast<double>(l[i]) * l[i];  // past the onset
        return 10.0 * std::log10(e);
    };
    const double plain = level({});
    EXPECT_NEAR(level({{EqShape::Bell, 440.0, -12.0, 2.0}}) - plain, -12.0, 1.0);
    EXPECT_NEAR(level({{EqShape::Bell, 5000.0, -12.0, 2.0}}) - plain, 0.0, 0.3);
}

}  // namespace
}  // namespace musicgen
