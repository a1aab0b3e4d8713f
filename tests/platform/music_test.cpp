#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sound.h"
#include "tests/platform/music_player_test.h"
#include "tests/platform/ogg_files.h"

namespace {

using ogg_files::WriteOgg;

class Music : public MusicPlayerTest {
protected:
    std::unique_ptr<MusicPlayer> MakePlayer() override {
        // The last argument overwrites a value already there, such as a driver name left by
        // another test in this process.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return CreateSdlMusic(SilentDrivers::Play);
    }
};

TEST_F(Music, RealStreamFollowsPlayback) {
    WriteOgg(Path("tone.ogg"), 1.5);
    EXPECT_EQ(Start(Path("tone.ogg")), "");
    // What is heard never runs ahead of the time since play (the decoder is seconds ahead); once
    // sound flows it keeps pace with the clock within a frame or two; sound starts promptly.
    // SDL's dummy device takes its 1024 frames (23.22 ms at 44100 Hz) and then sleeps their
    // length in whole ms, 23: it takes frames at most 1024000 / (44100 * 23) times as fast as
    // the clock, about 1 % (measured: 4 to 5 ms ahead after 1.2 s, more the quieter the machine).
    // Eight tenths of a second are some thirty device buffers: enough to see it keep pace.
    // The position counts from the first callback, after Play began, and is at most one buffer
    // past the last call; both readings are whole ms rounded down, hence the 1 ms.
    ExpectFollowsPlayback({.watchMs = 800, .aheadMs = 1, .paceMs = 34, .startByMs = 200, .reachAtLeast = 600,
                           .fastestNum = 1024 * 1000, .fastestDen = 44100 * 23});
}

TEST_F(Music, PositionKeepsGrowingPastTheEndOfTheMusic) {
    // A tenth of a second of music, watched for four times as long.
    WriteOgg(Path("short.ogg"), 0.1);
    Start(Path("short.ogg"));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const int32_t p = music_->Position();
    EXPECT_GT(p, 300);
    EXPECT_LE(p, SinceStart() + 5);
}

TEST_F(Music, MissingFileRunsOnTheClock) {
    const std::string err = Start(Path("Harvela.ogg"));
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GE(ExpectOnTheClock(), 200);
}

TEST_F(Music, FileThatIsNotOggVorbisRunsOnTheClock) {
    std::ofstream(Path("Harvela.ogg")) << "RIFF....WAVEfmt this is no Ogg stream at all";
    const std::string err = Start(Path("Harvela.ogg"));
    EXPECT_NE(err.find("not an Ogg Vorbis file"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ExpectOnTheClock();
}

TEST_F(Music, NoAudioOutputRunsOnTheClock) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WriteOgg(Path("tone.ogg"), 0.5);
    const std::string err = Start(Path("tone.ogg"));
    EXPECT_NE(err.find("no audio output"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(ExpectOnTheClock(), 150);
}

TEST_F(Music, DriversThatPlayIntoNothingAreNoSoundDevice) {
    WriteOgg(Path("tone.ogg"), 0.5);
    for (const char* driver : {"dummy", "disk"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        music_ = CreateSdlMusic();
        const std::string err = Start(Path("tone.ogg"));
        EXPECT_NE(err.find(std::string("no sound device (SDL's ") + driver), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ExpectOnTheClock(driver);
        music_->Close();
        music_->CloseLibrary();
    }
    EXPECT_FALSE(std::filesystem::exists("sdlaudio.raw"));  // the disk driver never wrote
}

TEST_F(Music, NoSoundCardIsOneLineWithoutAlsasOwn) {
    // ALSA's library prints its errors itself; with no sound card they must not reach stderr.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    music_ = CreateSdlMusic();
    WriteOgg(Path("tone.ogg"), 0.5);
    const std::string err = Start(Path("tone.ogg"));
    if (err.empty()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(err.rfind("harvela: ", 0), 0u) << err;
}

TEST_F(Music, ZeroBeforePlay) {
    WriteOgg(Path("tone.ogg"), 0.5);
    // Init and open are called directly and Play is left out; opening alone must not start the
    // clock.
    music_->InitLibrary();
    music_->Open(Path("tone.ogg").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(music_->Position(), 0);
}

}  // namespace
