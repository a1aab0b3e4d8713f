// The synthesiser's building blocks: filter stability, envelopes, oscillators, effects and
// the limiter's ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "tools/musicgen/delay.h"
#include "tools/musicgen/drums.h"
#include "tools/musicgen/dsp.h"
#include "tools/musicgen/dynamics.h"
#include "tools/musicgen/envelope.h"
#include "tools/musicgen/filter.h"
#include "tools/musicgen/instruments.h"
#include "tools/musicgen/oscillator.h"
#include "tools/musicgen/reverb.h"
#include "tools/musicgen/voice.h"
#include "tests/music/third_octaves.h"

namespace musicgen {
namespace {

// ---- filter -----------------------------------------------------------------------------

// Full resonance at cutoffs from 10 Hz up past the top clamp, driven by a loud square wave
// (the worst case for energy building up): every output stays finite and bounded.
TEST(Svf, FullResonanceStaysFiniteAndBoundedAtEveryCutoff) {
    const FilterMode modes[] = {FilterMode::LowPass, FilterMode::BandPass, FilterMode::HighPass, FilterMode::Notch};
    for (double cutoff : {1.0, 10.0, 55.0, 440.0, 2000.0, 9000.0, 20000.0, 23999.0, 1e9}) {
        for (FilterMode mode : modes) {
            Svf f;
            f.Set(cutoff, 1.0);
            double peak = 0.0;
            for (int i = 0; i < 48000; ++i) {
                double in = (i / 24) % 2 ? 1.0 : -1.0;
                double out = f.Process(in, mode);
                ASSERT_TRUE(std::isfinite(out)) << cutoff << " Hz, sample " << i;
                peak = std::max(peak, std::fabs(out));
            }
            // A Q of 50 can ring up to about 50 times the input, never without bound.
            EXPECT_LT(peak, 200.0) << cutoff << " Hz";
        }
    }
}

// Resonance and cutoff out of range are clamped: a NaN-free result even for NaN settings,
// and an impulse rings down to silence.
TEST(Svf, OutOfRangeSettingsAreClampedAndRingingDecays) {
    Svf f;
    f.Set(std::nan(""), 7.0);
    double out = f.Process(1.0, FilterMode::LowPass);
    EXPECT_TRUE(std::isfinite(out));
    Svf g;
    g.Set(1000.0, 1.0);
    g.Process(1.0, FilterMode::BandPass);
    double tail = 0.0;
    for (int i = 0; i < 5 * 48000; ++i) tail = g.Process(0.0, FilterMode::BandPass);
    EXPECT_LT(std::fabs(tail), 1e-6);
}

// The low-pass passes a tone well below the cutoff and cuts one well above it.
TEST(Svf, LowPassSeparatesLowFromHigh) {
    auto rms = [](double hz) {
        Svf f;
        f.Set(1000.0, 0.0);
        Oscillator o;
        o.SetIncrement(hz / kSampleRateD);
        double sum = 0.0;
        for (int i = 0; i < 48000; ++i) {
            double v = f.Process(o.NextSine(), FilterMode::LowPass);
            if (i >= 24000) sum += v * v;
        }
        return std::sqrt(sum / 24000.0);
    };
    EXPECT_NEAR(rms(100.0), std::sqrt(0.5), 0.05);
    EXPECT_LT(rms(10000.0), 0.02);
}

// The equaliser's bands: a bell has its gain at its centre and none far from it; a shelf
// has its gain well above its corner and none well below.
TEST(Biquad, BandsHaveTheirGainWhereTheyShouldAndNoneElsewhere) {
    auto gainDb = [](const EqBand& band, double hz) {
        Biquad f;
        f.Set(band);
        Oscillator o;
        o.SetIncrement(hz / kSampleRateD);
        double sum = 0.0;
        for (int i = 0; i < 96000; ++i) {
            double v = f.Process(o.NextSine());
            if (i >= 48000) sum += v * v;
        }
        return 10.0 * std::log10(sum / 48000.0 / 0.5);
    };
    struct Case {
        EqBand band;
        double hz, db;
    };
    const Case cases[] = {
        {{EqShape::Bell, 600.0, -4.0, 0.9}, 600.0, -4.0},  {{EqShape::Bell, 600.0, -4.0, 0.9}, 40.0, 0.0},
        {{EqShape::Bell, 600.0, -4.0, 0.9}, 12000.0, 0.0}, {{EqShape::Bell, 2000.0, 6.0, 2.0}, 2000.0, 6.0},
        {{EqShape::HighShelf, 2600.0, 3.0, 1.0}, 12000.0, 3.0}, {{EqShape::HighShelf, 2600.0, 3.0, 1.0}, 100.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gainDb(c.band, c.hz), c.db, 0.3) << c.band.hz << " Hz band at " << c.hz << " Hz";
}

// ---- envelope ---------------------------------------------------------------------------

TEST(Adsr, ReachesSustainThenReleasesToExactSilence) {
    Adsr env;
    env.Start({0.01, 0.05, 0.6, 0.1});
    double level = 0.0;
    double peak = 0.0;
    for (int i = 0; i < 48000; ++i) {
        level = env.Next();
        peak = std::max(peak, level);
    }
    EXPECT_DOUBLE_EQ(peak, 1.0);
    EXPECT_EQ(env.stage(), Adsr::Stage::Sustain);
    EXPECT_DOUBLE_EQ(level, 0.6);
    env.Release();
    int samples = 0;
    while (!env.Done() && samples < 48000) {
        env.Next();
        ++samples;
    }
    EXPECT_TRUE(env.Done());
    // 60 dB in 0.1 s: -100 dB is reached after about 0.17 s.
    EXPECT_NEAR(samples, 0.1 * 48000 * 100.0 / 60.0, 600);
    EXPECT_EQ(env.Next(), 0.0);
}

TEST(Adsr, ZeroSustainEndsAfterTheDecayWithoutARelease) {
    Adsr env;
    env.Start({0.0, 0.2, 0.0, 1.0});
    EXPECT_EQ(env.Next(), 0.0);  // the first sample is the starting level
    EXPECT_DOUBLE_EQ(env.Next(), 1.0);
    int samples = 0;
    while (!env.Done() && samples < 96000) {
        env.Next();
        ++samples;
    }
    EXPECT_TRUE(env.Done());
    EXPECT_LT(samples, 48000);
}

TEST(Adsr, ReleaseDuringAttackFallsFromTheCurrentLevel) {
    Adsr env;
    env.Start({1.0, 0.1, 1.0, 0.05});
    for (int i = 0; i < 4800; ++i) env.Next();
    double before = env.level();
    EXPECT_NEAR(before, 0.1, 1e-3);
    env.Release();
    double next = env.Next();
    EXPECT_LE(next, before);
    EXPECT_GT(env.Next(), 0.0);
}

// ---- oscillators ------------------------------------------------------------------------

// Every wave stays bounded and has no offset.
TEST(Oscillator, WavesAreBoundedAndCentred) {
    for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Pulse}) {
        for (double hz : {55.0, 1000.0, 9000.0}) {
            Oscillator o;
            o.SetIncrement(hz / kSampleRateD);
            o.SetWidth(0.3);
            double sum = 0.0, peak = 0.0;
            const int n = 48000;
            for (int i = 0; i < n; ++i) {
                double v = o.Next(w);
                sum += v;
                peak = std::max(peak, std::fabs(v));
            }
            // The 30 % pulse, centred, swings from -0.6 to 1.4.
            EXPECT_LT(peak, w == Wave::Pulse ? 1.5 : 1.1) << static_cast<int>(w) << " " << hz;
            EXPECT_LT(std::fabs(sum / n), 0.02) << static_cast<int>(w) << " " << hz;
        }
    }
}

// Band-limiting: a high saw's energy between its harmonics (aliases) is far below the naive
// saw's, measured by correlating one second against an alias frequency.
TEST(Oscillator, SawAliasingIsSuppressed) {
    const double hz = 3520.0;  // harmonics above 24 kHz fold back to k * 48000 - n * 3520
    const double alias = 48000.0 - 14 * hz;  // the 14th harmonic (49280 Hz) folds to 1280 Hz
    auto energyAt = [&](bool blep) {
        Oscillator o;
        o.SetIncrement(hz / kSampleRateD);
        double phase = 0.0, re = 0.0, im = 0.0;
        for (int i = 0; i < 48000; ++i) {
            double v = blep ? o.NextSaw() : 2.0 * phase - 1.0;
            phase += hz / kSampleRateD;
            if (phase >= 1.0) phase -= 1.0;
            double a = kTwoPi * std::fabs(alias) * i / kSampleRateD;
            re += v * std::cos(a);
            im += v * std::sin(a);
        }
        return std::sqrt(re * re + im * im);
    };
    EXPECT_LT(energyAt(true), 0.25 * energyAt(false));
}

TEST(SinePhase, MatchesTheLibrarySineClosely) {
    for (int i = -1000; i <= 1000; ++i) {
        double phase = i * 0.001237;
        EXPECT_NEAR(SinePhase(phase), std::sin(kTwoPi * phase), 2e-6) << phase;
    }
}

// ---- voices -----------------------------------------------------------------------------

// A synth voice with every feature on (unison, noise, drive, resonance, LFO, vibrato, pitch
// envelope) plays finite samples and falls silent after its release.
TEST(SynthVoice, PlaysFiniteAndEndsAfterRelease) {
    Patch p;
    p.osc[0] = {Wave::Saw, 0.8, 0.0, 0.5, 8, 30.0, 1.0};
    p.osc[1] = {Wave::Pulse, 0.5, -12.0, 0.2, 3, 10.0, 0.5};
    p.noise = 0.2;
    p.resonance = 1.0;
    p.cutoff = 200.0;
    p.filterEnv = 8.0;
    p.lfoRate = 3.0;
    p.lfoToFilter = 2.0;
    p.lfoToWidth = 0.5;
    p.vibratoDepth = 0.5;
    p.pitchEnv = 24.0;
    p.drive = 3.0;
    p.amp = {0.01, 0.1, 0.7, 0.2};
    for (double note : {12.0, 60.0, 127.0}) {
        SynthVoice v(p, note, 1.0, 7);
        std::vector<double> l(48000, 0.0), r(48000, 0.0);
        v.Render(l.data(), r.data(), 24000, 3.0);
        v.NoteOff();
        v.Render(l.data() + 24000, r.data() + 24000, 24000, -3.0);
        double energy = 0.0;
        for (size_t i = 0; i < l.size(); ++i) {
            ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << note << " sample " << i;
            energy += l[i] * l[i];
        }
        EXPECT_GT(energy, 0.0);
        EXPECT_TRUE(v.Done()) << note;
        EXPECT_EQ(l.back(), 0.0);
    }
}

// The bells play in tune with the band: of their tonal energy (the spectral peaks of a few
// notes from the motifs' range, struck and left to ring), at most 10 % lies more than 35
// cents off the tempered pitches.
TEST(SynthVoice, BellsAreInTuneWithTheBand) {
    const Patch bell = MakeInstruments()[kBell].patch;
    constexpr size_t kN = 16384;
    double tonal = 0.0, off = 0.0;
    for (double note : {69.0, 74.0, 77.0, 81.0, 86.0}) {
        SynthVoice v(bell, note, 0.8, 3);
        std::vector<double> l(kN * 4, 0.0), r(kN * 4, 0.0);
        v.Render(l.data(), r.data(), static_cast<int>(l.size()), 0.0);
        for (size_t start = 0; start + kN <= l.size(); start += kN / 2) {
            std::vector<std::complex<double>> frame(kN);
            for (size_t i = 0; i < kN; ++i)
                frame[i] = l[start + i] * (0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kN));
            musictest::Fft(frame);
            std::vector<double> p(kN / 2);
            double top = 0.0;
            for (size_t k = 0; k < p.size(); ++k) top = std::max(top, p[k] = std::norm(frame[k]));
            for (size_t k = 2; k + 2 < p.size(); ++k) {
                if (!(p[k] > p[k - 1] && p[k] >= p[k + 1] && p[k] > 1e-4 * top)) continue;
                // The peak's frequency from a parabola through the log powers around it.
                const double a = std::log(p[k - 1]), b = std::log(p[k]), c = std::log(p[k + 1]);
                const double hz = (static_cast<double>(k) + 0.5 * (a - c) / (a - 2.0 * b + c)) * kSampleRateD / kN;
                const double semis = 69.0 + 12.0 * std::log2(hz / 440.0);
                const double energy = p[k - 2] + p[k - 1] + p[k] + p[k + 1] + p[k + 2];
                tonal += energy;
                if (std::fabs(semis - std::round(semis)) > 0.35) off += energy;
            }
        }
    }
    ASSERT_GT(tonal, 0.0);
    EXPECT_LE(off / tonal, 0.10);
}

// Every drum and effect sound is finite, makes a sound and ends by itself; a choke ends an
// open hat within a few hundredths of a second.
TEST(DrumVoice, EverySoundIsFiniteAndEnds) {
    const DrumKind kinds[] = {DrumKind::Kick,   DrumKind::Snare, DrumKind::ClosedHat, DrumKind::OpenHat,
                              DrumKind::Crash,  DrumKind::Tom,   DrumKind::Impact,    DrumKind::Riser,
                              DrumKind::Swell,  DrumKind::Whoosh, DrumKind::Flicker,  DrumKind::Shaker};
    for (DrumKind k : kinds) {
        DrumVoice v(k, 1.0, 0.0, 48000, 3);
        std::vector<double> l(6 * 48000, 0.0), r(6 * 48000, 0.0);
        v.Render(l.data(), r.data(), static_cast<int>(l.size()), 0.0);
        double energy = 0.0;
        for (double x : l) {
            ASSERT_TRUE(std::isfinite(x)) << static_cast<int>(k);
            energy += x * x;
        }
        EXPECT_GT(energy, 1e-3) << static_cast<int>(k);
        EXPECT_TRUE(v.Done()) << static_cast<int>(k);
    }
    DrumVoice open(DrumKind::OpenHat, 1.0, 0.0, 1, 5);
    std::vector<double> l(4800, 0.0), r(4800, 0.0);
    open.Render(l.data(), r.data(), 480, 0.0);
    open.Choke();
    open.Render(l.data() + 480, r.data() + 480, 4320, 0.0);
    EXPECT_TRUE(open.Done());
}

// The kick's body is in tune, on G1 (49.0 Hz), once its pitch drop has passed, and it is
// short: gone 60 dB within about a third of a second.
TEST(DrumVoice, KickIsTunedToG1AndShort) {
    DrumVoice kick(DrumKind::Kick, 1.0, 0.0, 1, 7);
    std::vector<double> l(48000, 0.0), r(48000, 0.0);
    kick.Render(l.data(), r.data(), 48000, 0.0);
    // Rising zero crossings from 120 ms to 300 ms, placed between samples.
    std::vector<double> rises;
    for (size_t i = 5760; i < 14400; ++i)
        if (l[i - 1] < 0.0 && l[i] >= 0.0) rises.push_back(static_cast<double>(i - 1) + l[i - 1] / (l[i - 1] - l[i]));
    ASSERT_GE(rises.size(), 3u);
    double hz = kSampleRateD * static_cast<double>(rises.size() - 1) / (rises.back() - rises.front());
    EXPECT_NEAR(hz, 49.0, 0.2);
    double peak = 0.0, late = 0.0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i < 4800) peak = std::max(peak, std::fabs(l[i]));
        if (i >= 16800) late = std::max(late, std::fabs(l[i]));  // from 350 ms
    }
    EXPECT_LT(late, 1e-3 * peak);
}

// ---- effects and dynamics ---------------------------------------------------------------

// Reverb, echo and chorus fed a burst of full-scale noise: finite, and the feedback paths
// decay instead of building up.
TEST(Effects, FeedbackPathsDecay) {
    Reverb rev(3.5, 5000.0, 20.0);
    StereoDelay echo(15000, 0.38, 4200.0, 250.0);
    Chorus chorus(0.3, 3.5, 0.5);
    Noise noise(9);
    double lateRev = 0.0, lateEcho = 0.0;
    const int n = 12 * 48000;
    for (int i = 0; i < n; ++i) {
        double in = i < 48000 ? noise.Next() : 0.0;
        double rl, rr, el, er;
        rev.Process(in, -in, rl, rr);
        echo.Process(in, in, el, er);
        double cl = in, cr = in;
        chorus.Process(cl, cr);
        ASSERT_TRUE(std::isfinite(rl) && std::isfinite(rr) && std::isfinite(el) && std::isfinite(er) &&
                    std::isfinite(cl) && std::isfinite(cr));
        if (i >= n - 48000) {
            lateRev = std::max(lateRev, std::fabs(rl) + std::fabs(rr));
            lateEcho = std::max(lateEcho, std::fabs(el) + std::fabs(er));
        }
    }
    EXPECT_LT(lateRev, 1e-3);
    EXPECT_LT(lateEcho, 1e-3);
}

// The limiter never lets a sample past its ceiling, delays the signal by its latency, and
// leaves quiet signals alone.
TEST(Limiter, HoldsTheCeilingAndPassesQuietSignals) {
    Limiter lim(0.5, 64, 5.0);
    Noise noise(4);
    std::vector<double> in, out;
    for (int i = 0; i < 48000; ++i) {
        double level = (i / 3000) % 2 ? 4.0 : 0.1;  // alternating loud and quiet stretches
        in.push_back(noise.Next() * level);
    }
    for (double x : in) {
        double l, r;
        lim.Process(x, -x, l, r);
        ASSERT_LE(std::fabs(l), 0.5);
        ASSERT_LE(std::fabs(r), 0.5);
        out.push_back(l);
    }
    const int lat = lim.Latency();
    EXPECT_EQ(lat, 63);
    // Late in a quiet stretch the gain is back to 1: the output is the input, delayed.
    for (int q = 8500; q < 8900; ++q)
        ASSERT_NEAR(out[static_cast<size_t>(q + lat)], in[static_cast<size_t>(q)], 1e-9 + 1e-3 * std::fabs(in[static_cast<size_t>(q)]));
    // In a loud stretch it is limited hard: peaks sit at the ceiling, not far below.
    double loudPeak = 0.0;
    for (int q = 3500; q < 5900; ++q) loudPeak = std::max(loudPeak, std::fabs(out[static_cast<size_t>(q + lat)]));
    EXPECT_GT(loudPeak, 0.4);
}

TEST(Compressor, ReducesLoudSignalsOnly) {
    Compressor c(-14.0, 2.0, 5.0, 100.0, 6.0);
    double l = 0.0, r = 0.0;
    for (int i = 0; i < 48000; ++i) {
        l = r = 0.01;
        c.Process(l, r);
    }
    EXPECT_NEAR(l, 0.01, 1e-6);
    for (int i = 0; i < 48000; ++i) {
        l = r = 1.0;
        c.Process(l, r);
    }
    // 14 dB over the threshold at ratio 2: 7 dB down.
    EXPECT_NEAR(20.0 * std::log10(l), -7.0, 0.3);
}

}  // namespace
}  // namespace musicgen
