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
#include "tests/platform/ogg_files.h"

namespace {

using ogg_files::WriteOgg;
using Clock = std::chrono::steady_clock;

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("harvela_music_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        music_ = CreateSdlMusic(SilentDrivers::Play);
    }
    void TearDown() override {
        music_->Close();
        music_->CloseLibrary();
        music_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Plays path and samples the position against the wall clock for a while; returns the
    // stderr output of the start.
    std::string Start(const std::string& path) {
        ::testing::internal::CaptureStderr();
        music_->InitLibrary();
        music_->Open(path.c_str());
        music_->Play();
        start_ = Clock::now();
        return ::testing::internal::GetCapturedStderr();
    }
    int64_t SinceStart() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    }

    std::filesystem::path dir_;
    std::unique_ptr<MusicPlayer> music_;
    Clock::time_point start_;
};

TEST_F(Music, RealStreamFollowsPlayback) {
    WriteOgg(Path("tone.ogg"), 3.0);
    EXPECT_EQ(Start(Path("tone.ogg")), "");
    int32_t last = 0, first = -1;
    int64_t firstAt = 0;
    while (SinceStart() < 1200) {
        const int32_t p = music_->Position();
        const int64_t now = SinceStart();
        EXPECT_GE(p, last);
        // What is heard never runs ahead of the time since play (the decoder is seconds ahead).
        EXPECT_LE(p, now + 5);
        if (first < 0 && p > 0) {
            first = p;
            firstAt = now;
        }
        // Once sound flows it keeps pace with the clock within a frame or two.
        if (first >= 0) {
            EXPECT_NEAR(p - first, now - firstAt, 34) << "at " << now << " ms";
        }
        last = p;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(first, 0);
    EXPECT_LT(firstAt, 200);  // sound starts promptly
    EXPECT_GT(last, 1000);
}

TEST_F(Music, PositionKeepsGrowingPastTheEndOfTheMusic) {
    WriteOgg(Path("short.ogg"), 0.3);
    Start(Path("short.ogg"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const int32_t p = music_->Position();
    EXPECT_GT(p, 600);
    EXPECT_LE(p, SinceStart() + 5);
}

TEST_F(Music, MissingFileRunsOnTheClock) {
    const std::string err = Start(Path("Harvela.ogg"));
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int32_t p = music_->Position();
    EXPECT_NEAR(p, SinceStart(), 5);
    EXPECT_GE(p, 200);
}

TEST_F(Music, FileThatIsNotOggVorbisRunsOnTheClock) {
    std::ofstream(Path("Harvela.ogg")) << "RIFF....WAVEfmt this is no Ogg stream at all";
    const std::string err = Start(Path("Harvela.ogg"));
    EXPECT_NE(err.find("not an Ogg Vorbis file"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NEAR(music_->Position(), SinceStart(), 5);
}

TEST_F(Music, NoAudioOutputRunsOnTheClock) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WriteOgg(Path("tone.ogg"), 0.5);
    const std::string err = Start(Path("tone.ogg"));
    EXPECT_NE(err.find("no audio output"), std::string::npos) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_NEAR(music_->Position(), SinceStart(), 5);
    EXPECT_GE(music_->Position(), 150);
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
        EXPECT_NEAR(music_->Position(), SinceStart(), 5) << driver;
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
    EXPECT_EQ(err.rfind("harvela: ", 0), 0u) << err;
}

TEST_F(Music, ZeroBeforePlay) {
    WriteOgg(Path("tone.ogg"), 0.5);
    music_->InitLibrary();
    music_->Open(Path("tone.ogg").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(music_->Position(), 0);
}

}  // namespace
