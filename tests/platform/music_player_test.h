// The fixture both music backends' tests share: a player made by the backend's test, a private
// folder for the test's files, and the check that a playing stream's position follows what is
// heard. Each backend gives its own limits: a device's reporting steps and buffering differ.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/sound.h"

class MusicPlayerTest : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    // How closely a playing stream's position must follow the wall clock.
    struct PlaybackLimits {
        int64_t watchMs;      // how long the position is sampled
        int64_t aheadMs;      // how far it may run ahead of the time since Play, times fastest
        int64_t paceMs;       // how far its progress may stray from the clock's once sound flows
        int64_t startByMs;    // sound must start within this
        int32_t reachAtLeast; // the position reached by the end of the watch
        // The fastest the device takes frames against the clock, fastestNum / fastestDen: a
        // device that plays in real time takes no more than it plays (1 / 1).
        int64_t fastestNum = 1, fastestDen = 1;
    };

    // Makes the player under test; called once a test, after the folder exists.
    virtual std::unique_ptr<MusicPlayer> MakePlayer() = 0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("harvela_music_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_);
        music_ = MakePlayer();
    }
    void TearDown() override {
        music_->Close();
        music_->CloseLibrary();
        music_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Plays path and waits (a few seconds at most) until the music plays or the position is on
    // the clock; returns what the start said on stderr.
    std::string Start(const std::string& path) {
        ::testing::internal::CaptureStderr();
        music_->InitLibrary();
        music_->Open(path.c_str());
        start_ = Clock::now();  // before Play, which may start the device before it returns
        music_->Play();
        while (!music_->Settled() && SinceStart() < 5000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(music_->Settled());
        return ::testing::internal::GetCapturedStderr();
    }
    int64_t SinceStart() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    }
    // Reads the position of a show on the clock between two readings of the time since Play and
    // expects it within 5 ms of them (all step in whole ms), however long the reading is held up
    // on a busy machine; returns it.
    int32_t ExpectOnTheClock(const char* what = "") {
        const int64_t before = SinceStart();
        const int32_t p = music_->Position();
        const int64_t after = SinceStart();
        EXPECT_GE(p, before - 5) << what;
        EXPECT_LE(p, after + 5) << what;
        return p;
    }

    // Samples the position of the playing stream every 10 ms: never going back, never ahead of
    // the time since Play (at the device's fastest) by more than the limit, and once sound flows
    // keeping pace with it.
    void ExpectFollowsPlayback(const PlaybackLimits& limits) {
        int32_t last = 0, first = -1;
        int64_t firstAt = 0;
        while (SinceStart() < limits.watchMs) {
            const int32_t p = music_->Position();
            const int64_t now = SinceStart();
            EXPECT_GE(p, last);
            EXPECT_LE(p * limits.fastestDen, (now + limits.aheadMs) * limits.fastestNum) << "at " << now << " ms";
            if (first < 0 && p > 0) {
                first = p;
                firstAt = now;
            }
            if (first >= 0) {
                EXPECT_NEAR(p - first, now - firstAt, limits.paceMs) << "at " << now << " ms";
            }
            last = p;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(first, 0);
        EXPECT_LT(firstAt, limits.startByMs);
        EXPECT_GT(last, limits.reachAtLeast);
    }

    std::filesystem::path dir_;
    std::unique_ptr<MusicPlayer> music_;
    Clock::time_point start_;
};
