// The waveOut music under Wine: the position is what the device has played, never ahead of the
// wall clock and never going back; without a device or without music it is the clock from Play.
// The cases that need a device run when Wine has one and are skipped otherwise. The test
// script's Wine has none; to run them, start a PulseAudio server with a null sink
// (pulseaudio -n --load="module-null-sink" --load="module-native-protocol-unix socket=S") and
// run this program under Wine with PULSE_SERVER=unix:S. On a busy machine the sink's pace wavers.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win32/win32_music.h"
#include "tests/platform/music_player_test.h"
#include "tests/platform/ogg_files.h"

namespace {

using ogg_files::WriteOgg;

class WaveMusic : public MusicPlayerTest {
protected:
    std::unique_ptr<MusicPlayer> MakePlayer() override { return CreateWaveOutMusic(); }
    static bool HaveDevice() { return waveOutGetNumDevs() > 0; }
};

TEST_F(WaveMusic, RealStreamFollowsPlayback) {
    if (!HaveDevice()) {
        GTEST_SKIP() << "no wave output device";
    }
    WriteOgg(Path("tone.ogg"), 3.0);
    EXPECT_EQ(Start(Path("tone.ogg")), "");
    // Never ahead of the time since play by more than the sound server's own buffer (Wine counts
    // what PulseAudio took as played; the eight queued buffers are far more); the pace within
    // the device's reporting steps.
    ExpectFollowsPlayback({.watchMs = 1500, .aheadMs = 100, .paceMs = 100, .startByMs = 300, .reachAtLeast = 1100});
}

TEST_F(WaveMusic, PositionKeepsGrowingPastTheEndOfTheMusic) {
    if (!HaveDevice()) {
        GTEST_SKIP() << "no wave output device";
    }
    WriteOgg(Path("short.ogg"), 0.3);
    Start(Path("short.ogg"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const int32_t p = music_->Position();
    EXPECT_GT(p, 700);
    EXPECT_LE(p, SinceStart() + 100);
}

TEST_F(WaveMusic, NoDeviceRunsOnTheClock) {
    if (HaveDevice()) {
        GTEST_SKIP() << "a wave output device is present";
    }
    WriteOgg(Path("tone.ogg"), 0.5);
    const std::string err = Start(Path("tone.ogg"));
    EXPECT_NE(err.find("no audio output"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(ExpectOnTheClock(), 200);
}

TEST_F(WaveMusic, MissingFileRunsOnTheClock) {
    const std::string err = Start(Path("Harvela.ogg"));
    EXPECT_NE(err.find(HaveDevice() ? "cannot open" : "no audio output"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(ExpectOnTheClock(), 200);
}

TEST_F(WaveMusic, FileThatIsNotOggVorbisRunsOnTheClock) {
    std::ofstream(Path("Harvela.ogg")) << "RIFF....WAVEfmt this is no Ogg stream at all";
    const std::string err = Start(Path("Harvela.ogg"));
    if (HaveDevice()) {
        EXPECT_NE(err.find("not an Ogg Vorbis file"), std::string::npos) << err;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int32_t last = ExpectOnTheClock();
    for (int i = 0; i < 20; ++i) {
        const int32_t p = music_->Position();
        EXPECT_GE(p, last);
        last = p;
    }
}

}  // namespace
