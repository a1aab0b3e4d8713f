/*
 * Checks MusicStream against vorbisfile: each test writes an Ogg file into its own folder, decodes
 * it directly as the reference, then reads it through the stream and compares the samples. Read
 * may return 0 while the stream is still decoding, so only Ended tells that the music is over. The
 * parameterised suites cover files that claim a false length, music longer than the cap and files
 * that must be refused. Sample vectors count both channels, while the stream counts frames, hence
 * the factors of 2.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/music_stream.h"
#include "tests/platform/ogg_files.h"

namespace {

using namespace ogg_files;

// Every frame vorbisfile itself decodes from the file, interleaved, as the reference.
std::vector<int16_t> DecodeDirectly(const std::string& path) {
    std::vector<int16_t> pcm;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
    char buf[8192];
    int section = 0;
    for (;;) {
        // The arguments ask for little-endian, 16-bit, signed samples. The result is a count of
        // bytes, so got / 2 below is the number of samples over all channels.
        const long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        // OV_HOLE is negative too, so it has to be caught before the end test. It marks a gap in
        // the data, after which decoding can go on.
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        const int16_t* s = reinterpret_cast<const int16_t*>(buf);
        pcm.insert(pcm.end(), s, s + got / 2);
    }
    // This also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return pcm;
}

ogg_int64_t ClaimedFrames(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return -1;
    // The link number -1 asks for the length of the whole file, which comes from the positions
    // written in its pages and not from decoding.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    ov_clear(&vf);
    return total;
}

// Reads the stream to its end in chunks of the given size, as an audio callback would.
std::vector<int16_t> ReadAll(MusicStream& stream, int64_t chunk) {
    std::vector<int16_t> out, buf(static_cast<size_t>(chunk * stream.Channels()));
    // A stream that never ends gives a short result and a failed comparison after 30 seconds, not
    // a test that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stream.Ended() && std::chrono::steady_clock::now() < deadline) {
        const int64_t n = stream.Read(buf.data(), chunk);
        out.insert(out.end(), buf.begin(), buf.begin() + n * stream.Channels());
        // No frames yet is not the end, so the loop gives the decoder a moment and asks again.
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
}

int64_t WholeBlocks(int64_t frames) {
    // Rounds up to whole blocks: 0 stays 0, 1 frame becomes kBlockFrames, and kBlockFrames stays
    // as it is.
    return (frames + MusicStream::kBlockFrames - 1) / MusicStream::kBlockFrames * MusicStream::kBlockFrames;
}

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, which would nest the folder in others that
        // TearDown, removing only dir_, would leave behind.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("harvela_stream_" + std::to_string(getpid()) + "_" + name);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

TEST_F(MusicStreamTest, ReadsEveryFrameInOrderAcrossBlocks) {
    // 3.5 s at 44.1 kHz is 154350 frames: two block boundaries, and chunks of 1000 frames
    // straddle both.
    WriteOgg(Path("tone.ogg"), 3.5);
    const std::vector<int16_t> want = DecodeDirectly(Path("tone.ogg"));
    // One factor 2 is for the channels, the other for the blocks: the music must reach into a
    // third block for both boundaries to be crossed.
    ASSERT_GT(want.size(), size_t{2 * 2 * MusicStream::kBlockFrames});
    MusicStream stream;
    std::string why;
    ASSERT_TRUE(stream.Open(Path("tone.ogg").c_str(), &why)) << why;
    EXPECT_EQ(stream.Rate(), 44100);
    EXPECT_EQ(stream.Channels(), 2);
    EXPECT_EQ(ReadAll(stream, 1000), want);
    EXPECT_EQ(stream.Decoded(), static_cast<int64_t>(want.size() / 2));
    // The last block counts in full even when it is only partly filled.
    EXPECT_EQ(stream.HeldFrames(), WholeBlocks(stream.Decoded()));
    int16_t more[64];
    EXPECT_EQ(stream.Read(more, 32), 0);
}

TEST_F(MusicStreamTest, BytesInMemoryReadLikeTheFile) {
    WriteOgg(Path("tone.ogg"), 1.0);
    const std::vector<uint8_t> bytes = ReadBytes(Path("tone.ogg"));
    MusicStream stream;
    std::string why;
    ASSERT_TRUE(stream.OpenBytes(bytes.data(), bytes.size(), "tone", &why)) << why;
    EXPECT_EQ(ReadAll(stream, 4096), DecodeDirectly(Path("tone.ogg")));
}

// A file whose last page claims a length far beyond what it holds: the claim is only a hint,
// the stream holds what is really decoded and plays it all.
class LyingLength : public MusicStreamTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(LyingLength, HoldsOnlyWhatIsReallyDecoded) {
    WriteOgg(Path("honest.ogg"), 2.0);
    std::vector<uint8_t> bytes = ReadBytes(Path("honest.ogg"));
    ASSERT_TRUE(ClaimLength(bytes, GetParam()));
    WriteBytes(Path("Harvela.ogg"), bytes);
    // The file must really lie, as vorbisfile sees it.
    ASSERT_GT(ClaimedFrames(Path("Harvela.ogg")), ogg_int64_t{1} << 29);
    const std::vector<int16_t> want = DecodeDirectly(Path("Harvela.ogg"));
    // 2 s at 44.1 kHz is 88200 frames; the slightly lower bound shows that the reference itself
    // was not cut short by the false claim.
    ASSERT_GT(want.size(), size_t{2 * 88000});

    MusicStream stream;
    std::string why;
    ASSERT_TRUE(stream.Open(Path("Harvela.ogg").c_str(), &why)) << why;
    EXPECT_EQ(ReadAll(stream, 1024), want);
    EXPECT_EQ(stream.Decoded(), static_cast<int64_t>(want.size() / 2));
    // This fails if room is set aside from the claimed length, which is at least 2^30 frames here.
    EXPECT_EQ(stream.HeldFrames(), WholeBlocks(stream.Decoded()));
}

INSTANTIATE_TEST_SUITE_P(Claims, LyingLength,
                         ::testing::Values(uint64_t{1} << 62, uint64_t{1} << 34, uint64_t{1} << 30),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             // Each claim is a single set bit and this gives its position: 2^34
                             // has 29 leading zeros, and 63 - 29 = 34.
                             return "TwoToThe" + std::to_string(63 - __builtin_clzll(info.param));
                         });

// Music past the cap is left out with one line on stderr; music within it is played whole.
struct CapCase {
    double seconds;
    int64_t frames;  // -1: all of them
    bool saysSo;
};

class Cap : public MusicStreamTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(Cap, CutsWhatIsLongerWithOneLine) {
    const CapCase c = GetParam();
    WriteOgg(Path("tone.ogg"), c.seconds);
    const std::vector<int16_t> all = DecodeDirectly(Path("tone.ogg"));
    // The cap is given in seconds, 1 here, which at 44.1 kHz is the 44100 frames checked below.
    MusicStream stream(1);
    std::string why;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(stream.Open(Path("tone.ogg").c_str(), &why)) << why;
    // The stream is read to its end before the captured stderr is taken, so a line printed during
    // decoding is caught as well.
    const std::vector<int16_t> got = ReadAll(stream, 4096);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stream.CapFrames(), 44100);
    const int64_t frames = c.frames < 0 ? static_cast<int64_t>(all.size() / 2) : c.frames;
    // The size must be settled first, because std::equal walks as many samples of all as got
    // holds.
    ASSERT_EQ(static_cast<int64_t>(got.size()), frames * 2);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
    if (c.saysSo) {
        EXPECT_NE(err.find("more than 1 s of music"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    } else {
        EXPECT_EQ(err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, Cap,
                         ::testing::Values(CapCase{2.5, 44100, true}, CapCase{0.5, -1, false}),
                         [](const ::testing::TestParamInfo<CapCase>& info) {
                             return info.param.saysSo ? std::string("Longer") : std::string("Shorter");
                         });

// What cannot be played is refused with a reason for the one line on stderr.
struct Refusal {
    const char* what;
    const char* reason;
};

class Refused : public MusicStreamTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, WithAReason) {
    const std::string what = GetParam().what;
    // For "missing" no branch below applies, so nothing exists at this path when the stream opens
    // it.
    const std::string path = Path("Harvela.ogg");
    if (what == "folder") {
        std::filesystem::create_directories(path);
    } else if (what == "text") {
        WriteBytes(path, {'R', 'I', 'F', 'F', ' ', 'n', 'o', ' ', 'O', 'g', 'g'});
    } else if (what == "empty") {
        WriteBytes(path, {});
    } else if (what == "cut") {
        // The first page of a real file and half of the next: headers that end too soon.
        WriteOgg(Path("tone.ogg"), 0.5);
        std::vector<uint8_t> bytes = ReadBytes(Path("tone.ogg"));
        bytes.resize(100);
        WriteBytes(path, bytes);
    }
    MusicStream stream;
    std::string why;
    EXPECT_FALSE(stream.Open(path.c_str(), &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    // The reason must name the file as well as the fault.
    EXPECT_NE(why.find("Harvela.ogg"), std::string::npos) << why;
    EXPECT_FALSE(stream.IsOpen());
    int16_t out[8];
    EXPECT_EQ(stream.Read(out, 4), 0);
    // A refused stream counts as ended, so a loop like the one in ReadAll stops at once and does
    // not wait for frames.
    EXPECT_TRUE(stream.Ended());
}

INSTANTIATE_TEST_SUITE_P(Files, Refused,
                         ::testing::Values(Refusal{"missing", "cannot open"}, Refusal{"folder", "not a file"},
                                           Refusal{"text", "not an Ogg Vorbis file"},
                                           Refusal{"empty", "not an Ogg Vorbis file"},
                                           Refusal{"cut", "not an Ogg Vorbis file"}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(MusicStreamTest, ClosingWhileDecodingThenOpeningAgain) {
    WriteOgg(Path("long.ogg"), 4.0);
    WriteOgg(Path("short.ogg"), 0.5);
    MusicStream stream;
    std::string why;
    ASSERT_TRUE(stream.Open(Path("long.ogg").c_str(), &why)) << why;
    // Room for 100 stereo frames. Waiting for the first of them makes sure that decoding has begun
    // before Close.
    int16_t some[200];
    while (stream.Read(some, 100) == 0) std::this_thread::yield();
    stream.Close();
    // Close gives up the blocks already decoded, so nothing of the long file is left to read.
    EXPECT_EQ(stream.HeldFrames(), 0);
    EXPECT_EQ(stream.Read(some, 100), 0);
    ASSERT_TRUE(stream.Open(Path("short.ogg").c_str(), &why)) << why;
    // An exact match shows that no frames of the long file leak into the next one opened on the
    // same object.
    EXPECT_EQ(ReadAll(stream, 777), DecodeDirectly(Path("short.ogg")));
}

}  // namespace
