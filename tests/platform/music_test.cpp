#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes seconds of a 440 Hz tone, stereo at 44100 Hz, as Ogg Vorbis.
void WriteOgg(const std::string& path, double seconds) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 2, 44100, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, page.header_len, f);
        std::fwrite(page.body, 1, page.body_len, f);
    }
    const long total = static_cast<long>(seconds * 44100);
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const float v = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 440.0 * (done + i) / 44100.0));
                buf[0][i] = v;
                buf[1][i] = v;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, page.header_len, f);
                    std::fwrite(page.body, 1, page.body_len, f);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    std::fclose(f);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("harvela_music_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        music_ = CreateSdlMusic();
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
        music_->InitLibrary();
        music_->Open(path.c_str());
        ::testing::internal::CaptureStderr();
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

TEST_F(Music, ZeroBeforePlay) {
    WriteOgg(Path("tone.ogg"), 0.5);
    music_->InitLibrary();
    music_->Open(Path("tone.ogg").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(music_->Position(), 0);
}

}  // namespace
