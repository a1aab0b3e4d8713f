// Captures with a scene of the test's own (in process) and with the show's scenes (the
// program itself): stills, frame ranges, repeatability and a short video with sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "tests/common/split.h"
#include "tools/capture/capture.h"
#include "tools/capture/frame_hash.h"
#include "tools/capture/png_file.h"

namespace {
namespace fs = std::filesystem;

// The colour the painting scene gives the picture area at music time t.
uint32_t Paint(int32_t t) { return 0x00200000u | static_cast<uint32_t>(t & 0xFFFF); }

// Fills the whole frame, bands included, then clears the bands as every scene does.
class PaintingPart : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t t) override {
        std::fill(Framebuffer, Framebuffer + kScreenPixels, Paint(t));
        ClearLetterbox();
    }
};
std::unique_ptr<DemoPart> MakePainting() { return std::make_unique<PaintingPart>(); }

PartFactories PaintingScenes() {
    PartFactories p{};
    p[0] = MakePainting;
    p[1] = MakePainting;
    return p;
}

// Fills the picture area with colour noise that differs from frame to frame, which only an
// exact codec gives back unchanged.
class NoisePart : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t t) override {
        uint32_t x = static_cast<uint32_t>(t) * 2654435761u;
        for (int i = 0; i < kScreenPixels; ++i) Framebuffer[i] = (x = x * 1664525u + 1013904223u) >> 8;
        ClearLetterbox();
    }
};

std::vector<std::string> Args(std::initializer_list<std::string> a) { return a; }

struct Result {
    int code;
    std::string output;
};

// Runs the capture in process, by default with the painting scenes.
Result Capture(const std::vector<std::string>& args, const PartFactories& scenes = PaintingScenes()) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    const int code = RunCaptureCommand(args, scenes, err, "");
    std::fclose(err);
    Result r{code, std::string(text, size)};
    free(text);
    return r;
}

// Runs a shell command, returning its exit code and what it printed.
Result Shell(const std::string& command) {
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // True when every pixel of rows [top, bottom] satisfies pred.
    template <typename Pred>
    bool Rows(int top, int bottom, Pred pred) const {
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < width; ++x)
                if (!pred(At(x, y))) return false;
        return true;
    }
};
Picture Load(const std::string& path) {
    Picture p;
    EXPECT_TRUE(ReadPng(path, &p.width, &p.height, &p.pixels)) << path;
    return p;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/harvela-capture-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string In(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(CaptureTest, StillsShowTheFrameOnScreenAtTheirMomentWithBlackBands) {
    const Result r = Capture(Args({"--at", "41500", "--out", In("mid.png"), "--at", "1", "--out", In("one.png"),
                                   "--at", "41516", "--out", In("between.png"), "--at", "53400", "--out",
                                   In("boundary.png")}));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("render speed:"), std::string::npos) << r.output;

    const Picture mid = Load(In("mid.png"));
    ASSERT_EQ(mid.width, 512);
    ASSERT_EQ(mid.height, 384);
    auto black = [](uint32_t p) { return p == 0; };
    EXPECT_TRUE(mid.Rows(0, 41, black));
    EXPECT_TRUE(mid.Rows(342, 383, black));
    EXPECT_TRUE(mid.Rows(42, 341, [](uint32_t p) { return p == Paint(41500); }));
    // Music time 1 lies between frame 0 (0 ms, where no scene draws) and frame 1 (17 ms).
    EXPECT_TRUE(Load(In("one.png")).Rows(0, 383, black));
    // 41516 lies between the frames at 41500 and 41517.
    EXPECT_TRUE(Load(In("between.png")).Rows(42, 341, [](uint32_t p) { return p == Paint(41500); }));
    // At 53400 no scene draws: the frame keeps the last picture, from 53383 ms.
    EXPECT_TRUE(Load(In("boundary.png")).Rows(42, 341, [](uint32_t p) { return p == Paint(53383); }));
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().extension(), ".png") << e.path();
}

TEST_F(CaptureTest, FramesOfARangeAreNumberedByFrame) {
    const Result r = Capture(Args({"--frames", In("frames"), "--from", "1000", "--to", "1500", "--fps", "10"}));
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(In("frames"))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000010.png", "frame-000011.png", "frame-000012.png",
                                               "frame-000013.png", "frame-000014.png"}));
    const Picture p = Load(In("frames/frame-000012.png"));
    EXPECT_EQ(p.At(100, 200), Paint(1200));
    EXPECT_EQ(p.At(100, 20), 0u);
}

// FNV-1a 64 byte by byte over memory, as plainly as it is defined, to check the word-wise one.
uint64_t ReferenceFnv(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

TEST(FrameHash, IsFnv1aOverTheBytesOfThePixelWordsInMemoryOrder) {
    EXPECT_EQ(ReferenceFnv("foobar", 6), 0x85944171f73967e8ull);  // the published test vector
    std::vector<uint32_t> words(kScreenPixels);
    uint32_t x = 12345;
    for (uint32_t& w : words) w = x = x * 1664525u + 1013904223u;  // every byte position varies
    EXPECT_EQ(HashFrame(words.data(), words.size()), ReferenceFnv(words.data(), words.size() * 4));
    // The top byte counts although it shows no colour.
    const uint64_t before = HashFrame(words.data(), words.size());
    words[777] ^= 0x01000000u;
    EXPECT_NE(HashFrame(words.data(), words.size()), before);
}

// The 32-bit build hashes two frames to an SSE2 register in split halves, or four to an AVX2
// register where the processor has it; here each form is checked on its own against the plain
// definition: seeded random words over the whole 32-bit range, runs of every length up to a few
// words and a whole frame, words of all zeros and all ones, for each number of frames at once.
#ifdef __SSE2__
using HashFramesForm = void (*)(const uint32_t* const*, size_t, uint64_t*);

template <size_t K>
void CheckHashes(HashFramesForm hash, const char* form, const std::vector<uint32_t>& words, size_t count) {
    const uint32_t* frames[K];
    for (size_t k = 0; k < K; ++k) frames[k] = words.data() + k * count;
    uint64_t hashes[K];
    hash(frames, count, hashes);
    for (size_t k = 0; k < K; ++k)
        EXPECT_EQ(hashes[k], ReferenceFnv(frames[k], count * 4))
            << form << ": frame " << k << " of " << K << ", " << count << " words";
}

TEST(FrameHash, TheSimdFormsGiveTheSameHashes) {
    std::mt19937 random(20270102);
#ifdef HARVELA_FRAME_HASH_AVX2
    const bool avx2 = FrameHashHasAvx2();
    if (!avx2) std::printf("this processor has no AVX2: its form of the hash is not checked here\n");
#endif
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{17}, size_t{kScreenPixels}}) {
        std::vector<uint32_t> words(8 * count);
        for (uint32_t& w : words) w = static_cast<uint32_t>(random());
        // Extremes among the random words: all bits clear, all bits set.
        if (count > 1) {
            words[1] = 0;
            words[count] = 0xFFFFFFFFu;
        }
        CheckHashes<2>(HashFramesSse2<2>, "SSE2", words, count);
        CheckHashes<4>(HashFramesSse2<4>, "SSE2", words, count);
        CheckHashes<8>(HashFramesSse2<8>, "SSE2", words, count);
#ifdef HARVELA_FRAME_HASH_AVX2
        if (avx2) {
            CheckHashes<4>(HashFramesAvx2<4>, "AVX2", words, count);
            CheckHashes<8>(HashFramesAvx2<8>, "AVX2", words, count);
        }
#endif
    }
    const std::vector<uint32_t> zeros(8 * 64, 0), ones(8 * 64, 0xFFFFFFFFu);
    CheckHashes<8>(HashFramesSse2<8>, "SSE2", zeros, 64);
    CheckHashes<8>(HashFramesSse2<8>, "SSE2", ones, 64);
#ifdef HARVELA_FRAME_HASH_AVX2
    if (avx2) {
        CheckHashes<8>(HashFramesAvx2<8>, "AVX2", zeros, 64);
        CheckHashes<8>(HashFramesAvx2<8>, "AVX2", ones, 64);
    }
#endif
}
#endif

// The frame the painting scenes draw at music time t (black before the first draws).
std::vector<uint32_t> PaintedFrame(int32_t t) {
    std::vector<uint32_t> f(kScreenPixels, 0);
    if (t > 0) std::fill(f.begin() + 42 * kScreenWidth, f.begin() + 342 * kScreenWidth, Paint(t));
    return f;
}

std::vector<std::string> Lines(const std::string& text) { return SplitAt(text, '\n'); }

TEST_F(CaptureTest, HashesListEveryFrameOfTheShowUpToTheOneThatEndsIt) {
    const Result r = Capture(Args({"--hashes", In("show.hashes"), "--fps", "7"}));
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string text = Bytes(In("show.hashes"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = Lines(text);
    // At 7 fps frame 1771 is the first at or after 253000 ms (253000 ms itself): the last line.
    ASSERT_EQ(lines.size(), 1772u);
    // The painting scenes fill scenes one and two, strictly inside their spans; at every other
    // frame the picture of the last one painted stays.
    const HeadlessDriver clock(7);
    int32_t painted = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const int32_t t = clock.TimeOfFrame(static_cast<int64_t>(n));
        if (t > 0 && t < 80000 && t != 53400) painted = t;
        if (n % 97 != 0 && n + 1 != lines.size() && n > 3) continue;  // a spread of frames
        const std::vector<uint32_t> frame = PaintedFrame(painted);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%zu %d %016llx", n, t,
                      static_cast<unsigned long long>(ReferenceFnv(frame.data(), frame.size() * 4)));
        EXPECT_EQ(lines[n], expected);
    }
    EXPECT_EQ(lines.back().rfind("1771 253000 ", 0), 0u) << lines.back();
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "show.hashes");
}

TEST_F(CaptureTest, ShortVideoWithMusic) {
    const Result tone = Shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 "
                           "-c:a libvorbis " + In("tone.ogg"));
    ASSERT_EQ(tone.code, 0) << tone.output;
    const Result r = Capture(Args({"--video", In("short.mp4"), "--from", "0", "--to", "500", "--fps", "10", "--scale",
                                "2", "--music", In("tone.ogg")}));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_FALSE(fs::exists(In("short.mp4.part")));
    const Result video = Shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=codec_name,width,height,nb_read_frames -of csv=p=0 " + In("short.mp4"));
    EXPECT_EQ(video.output, "h264,1024,768,5\n");
    const Result audio = Shell("ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 " +
                            In("short.mp4"));
    EXPECT_EQ(audio.output, "aac\n");
}

// A lossless video gives back every frame of its range exactly as --hashes saw it.
TEST_F(CaptureTest, LosslessVideoDecodesToTheFramesHashed) {
    const Result tone = Shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 "
                              "-c:a libvorbis " + In("tone.ogg"));
    ASSERT_EQ(tone.code, 0) << tone.output;
    PartFactories noise{};
    noise[0] = [] { return std::unique_ptr<DemoPart>(std::make_unique<NoisePart>()); };
    const Result r = Capture(Args({"--video", In("exact.mkv"), "--lossless", "--from", "1000", "--to", "1500", "--fps",
                                   "10", "--music", In("tone.ogg"), "--hashes", In("exact.hashes")}),
                             noise);
    ASSERT_EQ(r.code, 0) << r.output;
    const Result streams = Shell("ffprobe -v error -show_entries stream=codec_name,pix_fmt -of csv=p=0 " +
                                 In("exact.mkv"));
    EXPECT_EQ(streams.output, "ffv1,bgr0\nflac\n");
    ASSERT_EQ(Shell("ffmpeg -v error -i " + In("exact.mkv") + " -f rawvideo -pix_fmt bgr0 " + In("exact.raw")).code, 0);
    const std::string raw = Bytes(In("exact.raw"));
    const size_t frameBytes = kScreenPixels * 4;
    ASSERT_EQ(raw.size(), 5 * frameBytes);  // frames 10 ... 14
    // --hashes keeps to the range too: frames 10 ... 14.
    const std::vector<std::string> hashes = Lines(Bytes(In("exact.hashes")));
    ASSERT_EQ(hashes.size(), 5u);
    EXPECT_EQ(hashes.front().substr(0, 8), "10 1000 ");
    for (size_t i = 0; i < 5; ++i) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(ReferenceFnv(raw.data() + i * frameBytes, frameBytes)));
        EXPECT_EQ(hashes[i].substr(hashes[i].rfind(' ') + 1), hash) << hashes[i];
    }
}

TEST_F(CaptureTest, AFailedEncodeLeavesNoFile) {
    std::ofstream(In("not-music.ogg")) << "this is not an Ogg stream";
    const Result r = Capture(Args({"--video", In("broken.mp4"), "--to", "1000", "--fps", "10", "--music",
                                In("not-music.ogg")}));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("ffmpeg"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(In("broken.mp4")));
    EXPECT_FALSE(fs::exists(In("broken.mp4.part")));
}

// A link to a regular file is written through: the link stays, its file gets the new bytes,
// and nothing else is left in either folder.
TEST_F(CaptureTest, OutputsThroughLinksLandInTheFilesTheyLeadTo) {
    fs::create_directory(In("real"));
    fs::create_directory(In("real/frames"));
    fs::create_directory(In("frames"));
    const char* names[] = {"still.png", "show.hashes", "frames/frame-000012.png", "clip.mkv"};
    for (const char* name : names) {
        std::ofstream(In(std::string("real/") + name)) << "old";
        fs::create_symlink(In(std::string("real/") + name), In(name));
    }
    const Result r = Capture(Args({"--at", "1200", "--out", In("still.png"), "--hashes", In("show.hashes"), "--frames",
                                   In("frames"), "--from", "1100", "--to", "1300", "--fps", "10", "--video",
                                   In("clip.mkv"), "--no-audio"}));
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* name : names) {
        EXPECT_TRUE(fs::is_symlink(In(name))) << name;
        EXPECT_NE(Bytes(In(std::string("real/") + name)), "old") << name;
    }
    EXPECT_EQ(Load(In("real/still.png")).At(100, 200), Paint(1200));
    EXPECT_EQ(Load(In("real/frames/frame-000012.png")).At(100, 200), Paint(1200));
    EXPECT_EQ(Lines(Bytes(In("real/show.hashes"))).size(), 2u);  // frames 11 and 12 of the range
    // The frame that was no link is a new file beside the link; no temporary file is left.
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) left.push_back(e.path().string().substr(dir_.size()));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"/clip.mkv", "/frames", "/frames/frame-000011.png",
                                              "/frames/frame-000012.png", "/real", "/real/clip.mkv", "/real/frames",
                                              "/real/frames/frame-000012.png", "/real/show.hashes", "/real/still.png",
                                              "/show.hashes", "/still.png"}));
}

// One saturated colour in the picture area, where BT.601 and BT.709 differ most.
constexpr uint32_t kSaturated = 0x00E03C28u;
class SolidPart : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {
        std::fill(Framebuffer, Framebuffer + kScreenPixels, kSaturated);
        ClearLetterbox();
    }
};

// Frame n of a video decoded to RGB with the given matrix, as width x height x 3 bytes.
std::string DecodedFrame(const std::string& video, int n, const char* matrix, const std::string& out) {
    const Result r = Shell("ffmpeg -v error -y -i " + video + " -vf 'select=eq(n\\," + std::to_string(n) +
                           "),scale=in_color_matrix=" + matrix + ":in_range=tv,format=rgb24' -frames:v 1 "
                           "-f rawvideo " + out);
    EXPECT_EQ(r.code, 0) << r.output;
    return Bytes(out);
}
int LargestDifference(const std::string& rgb, size_t at, uint32_t pixel) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(static_cast<uint8_t>(rgb[at + c]) - static_cast<int>((pixel >> (16 - 8 * c)) & 0xFF)));
    return most;
}

// A 1080p MP4 for sharing in one option: 1440 x 1080 centred in 1920 x 1080, tagged BT.709,
// converted with that matrix (decoded with it the colour comes back; decoded as BT.601 it
// would not), and its index at the front.
TEST_F(CaptureTest, Mp4At1080pIsBt709WithItsIndexFirst) {
    PartFactories solid{};
    solid[0] = [] { return std::unique_ptr<DemoPart>(std::make_unique<SolidPart>()); };
    const Result r = Capture(Args({"--video", In("share.mp4"), "--size", "1920x1080", "--to", "600", "--fps", "10",
                                   "--no-audio"}),
                             solid);
    ASSERT_EQ(r.code, 0) << r.output;
    const Result probe = Shell("ffprobe -v error -show_entries "
                               "stream=codec_name,width,height,pix_fmt,color_range,color_space,color_transfer,"
                               "color_primaries -of csv=p=0 " + In("share.mp4"));
    EXPECT_EQ(probe.output, "h264,1920,1080,yuv420p,tv,bt709,bt709,bt709\n");
    const std::string bytes = Bytes(In("share.mp4"));
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));

    const std::string rgb = DecodedFrame(In("share.mp4"), 5, "bt709", In("709.rgb"));
    ASSERT_EQ(rgb.size(), 1920u * 1080 * 3);
    auto at = [](int x, int y) { return (static_cast<size_t>(y) * 1920 + x) * 3; };
    EXPECT_LE(LargestDifference(rgb, at(960, 540), kSaturated), 3);
    EXPECT_LE(LargestDifference(rgb, at(100, 540), 0), 3);   // the bars beside the picture
    EXPECT_LE(LargestDifference(rgb, at(960, 40), 0), 3);    // the letterbox band, scaled
    const std::string as601 = DecodedFrame(In("share.mp4"), 5, "bt601", In("601.rgb"));
    EXPECT_GT(LargestDifference(as601, at(960, 540), kSaturated), 10);  // the matrix matters
}

TEST_F(CaptureTest, WebmIsVp9AndOpus) {
    const Result tone = Shell("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 "
                              "-c:a libvorbis " + In("tone.ogg"));
    ASSERT_EQ(tone.code, 0) << tone.output;
    const Result r = Capture(Args({"--video", In("clip.webm"), "--to", "0:00.3", "--fps", "10", "--music",
                                   In("tone.ogg"), "--height", "480"}));
    ASSERT_EQ(r.code, 0) << r.output;
    const Result probe = Shell("ffprobe -v error -count_frames -show_entries stream=codec_name,width,height,"
                               "nb_read_frames -of csv=p=0 " + In("clip.webm"));
    const std::vector<std::string> streams = Lines(probe.output);
    ASSERT_EQ(streams.size(), 2u) << probe.output;
    EXPECT_EQ(streams[0], "vp9,640,480,3");
    EXPECT_EQ(streams[1].rfind("opus,", 0), 0u) << streams[1];
}

// "-" is standard output, as for ffmpeg and ImageMagick: the hashes' lines and a still's PNG
// are the bytes a file would get; --version says which release this is.
TEST_F(CaptureTest, DashWritesToStandardOutput) {
    const std::string program = HARVELA_CAPTURE_PROGRAM;
    const Result toFile = Shell(program + " --hashes " + In("h.txt") + " --to 100 --at 50 --out " + In("s.png"));
    ASSERT_EQ(toFile.code, 0) << toFile.output;
    // Standard output alone: the progress and the messages go to standard error.
    const Result hashes = Shell("(" + program + " --hashes - --to 100 2>/dev/null)");
    ASSERT_EQ(hashes.code, 0);
    EXPECT_EQ(hashes.output, Bytes(In("h.txt")));
    EXPECT_EQ(Lines(hashes.output).size(), 6u);  // frames 0 ... 5, below 100 ms at 60 fps
    const Result still = Shell("(" + program + " --at 50 --out - 2>/dev/null)");
    ASSERT_EQ(still.code, 0);
    EXPECT_EQ(still.output.size(), Bytes(In("s.png")).size());
    EXPECT_TRUE(still.output == Bytes(In("s.png")));
    const Result version = Shell(program + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output, "harvela-capture 1.0.0\n");
}

// The program with the show's own scenes. At music time 1 the show is black; in the middle
// of scene one the picture shows between black bands; a second run gives the same bytes.
TEST_F(CaptureTest, TheShowsStillsAreBlackAtTheStartAndRepeatExactly) {
    const std::string program = HARVELA_CAPTURE_PROGRAM;
    const std::string args = " --fps 10 --at 1 --out " + In("a1.png") + " --at 26700 --out " + In("a2.png");
    const Result first = Shell(program + args);
    ASSERT_EQ(first.code, 0) << first.output;
    const Result second = Shell(program + " --fps 10 --at 1 --out " + In("b1.png") + " --at 26700 --out " + In("b2.png"));
    ASSERT_EQ(second.code, 0) << second.output;

    const Picture start = Load(In("a1.png"));
    ASSERT_EQ(start.width, 512);
    ASSERT_EQ(start.height, 384);
    EXPECT_TRUE(start.Rows(0, 383, [](uint32_t p) { return p == 0; }));
    const Picture mid = Load(In("a2.png"));
    ASSERT_EQ(mid.width, 512);
    ASSERT_EQ(mid.height, 384);
    EXPECT_TRUE(mid.Rows(0, 41, [](uint32_t p) { return p == 0; }));
    EXPECT_TRUE(mid.Rows(342, 383, [](uint32_t p) { return p == 0; }));
    EXPECT_FALSE(mid.Rows(42, 341, [](uint32_t p) { return p == 0; }));  // the panned picture shows
    EXPECT_EQ(Bytes(In("a1.png")), Bytes(In("b1.png")));
    EXPECT_EQ(Bytes(In("a2.png")), Bytes(In("b2.png")));
}

}  // namespace
