#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/music_stream.h"
#include "tests/platform/ogg_files.h"

namespace {

using namespace ogg_files;

// Every frame vorbisfile itself decodes from the file, interleaved, as the reference: with the
// file searched from its end for its length and links, or read in order only.
std::vector<int16_t> DecodeDirectly(const std::string& path, bool inOrder = false) {
    std::vector<int16_t> pcm;
    OggVorbis_File vf;
    if (inOrder) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return pcm;
        if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_STREAMONLY) != 0) {
            std::fclose(f);
            return pcm;
        }
    } else if (ov_fopen(path.c_str(), &vf) != 0) {
        return pcm;
    }
    char buf[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        const int16_t* s = reinterpret_cast<const int16_t*>(buf);
        pcm.insert(pcm.end(), s, s + got / 2);
    }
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
    // No bytes at all: refused like an empty file.
    EXPECT_FALSE(stream.OpenBytes(nullptr, 0, "nothing", &why));
    EXPECT_EQ(why, "nothing is not an Ogg Vorbis file");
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

// Bytes that are no Ogg page, the same on every run.
std::vector<uint8_t> Junk(size_t n) {
    std::vector<uint8_t> junk(n);
    uint32_t x = 12345;
    for (uint8_t& b : junk) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return junk;
}

// Music with something before or after it. Only the music is played: what follows the last
// page is not read through (a gigabyte of it, a hole in the file that costs no disk, must not
// slow the stream), and what precedes the first is skipped while it is short.
struct Surrounding {
    const char* name;
    int64_t holeBefore;     // a hole in the file (zeros on no disk) of this many bytes first
    size_t before, after;  // random bytes around the music
    int64_t holeAfter;      // and a hole at the end
    bool chained;           // a second piece of music follows the first directly
    bool cutLastPage;       // the music's last page is cut short before what follows
    bool plays;
};

class Surrounded : public MusicStreamTest, public ::testing::WithParamInterface<Surrounding> {};

TEST_P(Surrounded, OnlyTheMusicIsPlayed) {
    const Surrounding c = GetParam();
    // 4 s fill several pages, so one can be cut and the others still play.
    WriteOgg(Path("first.ogg"), 4.0);
    WriteOgg(Path("second.ogg"), 0.5, {.serial = 5678});
    std::vector<uint8_t> music = ReadBytes(Path("first.ogg"));
    if (c.chained) {
        const std::vector<uint8_t> second = ReadBytes(Path("second.ogg"));
        music.insert(music.end(), second.begin(), second.end());
    }
    if (c.cutLastPage) music.resize(music.size() - 100);
    WriteBytes(Path("music.ogg"), music);
    const std::vector<int16_t> want = DecodeDirectly(Path("music.ogg"), true);
    const size_t first = DecodeDirectly(Path("first.ogg")).size(), second = DecodeDirectly(Path("second.ogg")).size();
    if (c.chained) ASSERT_EQ(want.size(), first + second);
    else if (c.cutLastPage) ASSERT_GT(want.size(), size_t{88200});
    else ASSERT_EQ(want.size(), first);

    std::vector<uint8_t> bytes = Junk(c.before);
    bytes.insert(bytes.end(), music.begin(), music.end());
    const std::vector<uint8_t> after = Junk(c.after);
    bytes.insert(bytes.end(), after.begin(), after.end());
    {
        std::ofstream out(Path("Harvela.ogg"), std::ios::binary);
        out.seekp(c.holeBefore);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (c.holeAfter)
        std::filesystem::resize_file(Path("Harvela.ogg"),
                                     static_cast<uintmax_t>(c.holeBefore + c.holeAfter) + bytes.size());

    MusicStream stream;
    std::string why;
    if (!c.plays) {
        EXPECT_FALSE(stream.Open(Path("Harvela.ogg").c_str(), &why));
        EXPECT_NE(why.find("not an Ogg Vorbis file"), std::string::npos) << why;
        return;
    }
    ASSERT_TRUE(stream.Open(Path("Harvela.ogg").c_str(), &why)) << why;
    EXPECT_EQ(ReadAll(stream, 4096), want);
    // The same from memory, where the hole is left out.
    if (!c.holeBefore && !c.holeAfter) {
        ASSERT_TRUE(stream.OpenBytes(bytes.data(), bytes.size(), "Harvela.ogg", &why)) << why;
        EXPECT_EQ(ReadAll(stream, 4096), want);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Surrounded,
    ::testing::Values(Surrounding{"JunkAfter", 0, 0, 3 << 20, 0, false, false, true},
                      Surrounding{"GigabyteHoleAfter", 0, 0, 0, int64_t{1} << 30, false, false, true},
                      Surrounding{"JunkAndHoleAfter", 0, 0, 4096, int64_t{1} << 30, false, false, true},
                      Surrounding{"ChainedThenJunk", 0, 0, 1 << 20, 0, true, false, true},
                      Surrounding{"CutLastPageThenJunk", 0, 0, 3 << 20, 0, false, true, true},
                      Surrounding{"ShortJunkBefore", 0, 1000, 0, 0, false, false, true},
                      Surrounding{"LongJunkBefore", 0, 70000, 0, 0, false, false, false},
                      Surrounding{"GigabyteHoleBefore", int64_t{1} << 30, 0, 0, 0, false, false, false}),
    [](const ::testing::TestParamInfo<Surrounding>& info) { return std::string(info.param.name); });

// Rates a sound device takes, and mono or stereo; anything else is refused with its reason.
struct FormatCase {
    int channels;
    uint32_t claimedRate;  // written into the header; 0 keeps the encoder's 44100
    const char* refusal;   // nullptr: played
};

class Formats : public MusicStreamTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Formats, OutsideWhatDevicesTakeAreRefused) {
    const FormatCase c = GetParam();
    WriteOgg(Path("tone.ogg"), 0.5, {.channels = c.channels});
    std::vector<uint8_t> bytes = ReadBytes(Path("tone.ogg"));
    if (c.claimedRate) {
        ASSERT_TRUE(ClaimRate(bytes, c.claimedRate));
    }
    WriteBytes(Path("Harvela.ogg"), bytes);
    MusicStream stream;
    std::string why;
    const bool open = stream.Open(Path("Harvela.ogg").c_str(), &why);
    if (!c.refusal) {
        ASSERT_TRUE(open) << why;
        EXPECT_EQ(stream.Rate(), c.claimedRate ? static_cast<int32_t>(c.claimedRate) : 44100);
        EXPECT_EQ(stream.Channels(), c.channels);
        EXPECT_EQ(ReadAll(stream, 4096).size(), DecodeDirectly(Path("tone.ogg")).size());
        return;
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(stream.GetState(), MusicStream::State::Refused);
    EXPECT_EQ(why, Path("Harvela.ogg") + c.refusal);
    EXPECT_EQ(stream.Why(), why);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Formats,
    ::testing::Values(FormatCase{1, 0, nullptr}, FormatCase{2, 8000, nullptr}, FormatCase{2, 192000, nullptr},
                      FormatCase{2, 1, " has a sample rate of 1 Hz; only 8000 to 192000 Hz are played"},
                      FormatCase{2, 7999, " has a sample rate of 7999 Hz; only 8000 to 192000 Hz are played"},
                      FormatCase{2, 192001, " has a sample rate of 192001 Hz; only 8000 to 192000 Hz are played"},
                      FormatCase{2, 0x7FFFFFFF,
                                 " has a sample rate of 2147483647 Hz; only 8000 to 192000 Hz are played"},
                      FormatCase{3, 0, " has 3 channels; only mono and stereo are played"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        return std::to_string(info.param.channels) + "Channels" +
               (info.param.claimedRate ? "At" + std::to_string(info.param.claimedRate) : std::string());
    });

// Start returns before the file is opened; the outcome shows in the state.
TEST_F(MusicStreamTest, StartOpensInTheBackground) {
    WriteOgg(Path("tone.ogg"), 0.5);
    MusicStream stream;
    EXPECT_EQ(stream.GetState(), MusicStream::State::Closed);
    stream.Start(Path("tone.ogg").c_str());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stream.GetState() == MusicStream::State::Opening && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(stream.GetState(), MusicStream::State::Open);
    EXPECT_EQ(ReadAll(stream, 1000), DecodeDirectly(Path("tone.ogg")));
    stream.Start(Path("missing.ogg").c_str());
    while (stream.GetState() == MusicStream::State::Opening && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(stream.GetState(), MusicStream::State::Refused);
    EXPECT_NE(stream.Why().find("cannot open"), std::string::npos) << stream.Why();
    stream.Close();
    EXPECT_EQ(stream.GetState(), MusicStream::State::Closed);
}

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
