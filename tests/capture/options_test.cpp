// Command lines of harvela-capture: good ones parse to the right settings; bad ones give one
// clear line on stderr, exit code 2, and write nothing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/capture/capture.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t j = s.find(' ', i);
        out.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

TEST(CaptureOptions, GoodCommandLines) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(ParseCaptureOptions(Split("--at 41500 --out a.png --at 0 --out b.png --fps 30"), &o, &error)) << error;
    EXPECT_EQ(o.stillTimes, (std::vector<int32_t>{41500, 0}));
    EXPECT_EQ(o.stillFiles, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.videoFile.empty());

    ASSERT_TRUE(ParseCaptureOptions(Split("--video s.mp4 --scale 8 --no-audio --from 1000 --to 2000 --fps 1000"), &o, &error));
    EXPECT_EQ(o.videoFile, "s.mp4");
    EXPECT_EQ(o.scale, 8);
    EXPECT_TRUE(o.noAudio);
    EXPECT_EQ(o.from, 1000);
    EXPECT_EQ(o.to, 2000);
    EXPECT_EQ(o.fps, 1000);

    ASSERT_TRUE(ParseCaptureOptions(Split("--frames d"), &o, &error));
    EXPECT_EQ(o.framesDir, "d");
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.from, 0);
    EXPECT_EQ(o.to, 253000);
    EXPECT_EQ(o.scale, 1);

    ASSERT_TRUE(ParseCaptureOptions(Split("--at 253000 --out end.png --fps 1"), &o, &error));
    ASSERT_TRUE(ParseCaptureOptions(Split("--help"), &o, &error));
    EXPECT_TRUE(o.help);
}

TEST(CaptureOptions, FrameOfAMoment) {
    struct Case {
        int32_t fps, t;
        int64_t after, before;
    };
    const Case cases[] = {{60, 0, 0, 0},         {60, 1, 1, 0},         {60, 17, 1, 1},
                          {60, 18, 2, 1},        {60, 41500, 2490, 2490}, {60, 253000, 15180, 15180},
                          {7, 143, 1, 1},        {7, 144, 2, 1},        {1, 1, 1, 0},
                          {1000, 253000, 253000, 253000}, {7, 253000, 1771, 1771}, {3, 252999, 759, 758}};
    for (const Case& c : cases) {
        EXPECT_EQ(FrameAtOrAfter(c.fps, c.t), c.after) << c.fps << " fps at " << c.t;
        EXPECT_EQ(FrameAtOrBefore(c.fps, c.t), c.before) << c.fps << " fps at " << c.t;
    }
}

// Runs a bad command line in a fresh folder: exit 2, one line naming the fault, no file.
class BadCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/harvela-capture-opt-XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    std::string dir_;
    fs::path old_;
};

TEST_F(BadCommandLine, OneLineExitTwoNothingWritten) {
    fs::create_directory("existing-dir");
    // A PATH without ffmpeg for the one case that needs it missing.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    struct Case {
        const char* line;
        const char* message;
        bool noFfmpeg;
    };
    const Case cases[] = {
        {"--at 1 --out a.png --bogus", "unknown option --bogus", false},
        {"stray", "unexpected argument 'stray'", false},
        {"", "nothing to capture", false},
        {"--at 253001 --out a.png", "--at 253001 is outside 0 ... 253000 ms", false},
        {"--at -1 --out a.png", "--at -1 is outside 0 ... 253000 ms", false},
        {"--at 12x --out a.png", "--at: '12x' is not a whole number", false},
        {"--at 99999999999999999999 --out a.png", "is not a whole number", false},
        {"--at", "--at needs a value", false},
        {"--at 5 --at 6 --out a.png", "each --at needs its own --out", false},
        {"--at 5 --out a.png --fps 0", "--fps 0 is outside 1 ... 1000", false},
        {"--at 5 --out a.png --fps 1001", "--fps 1001 is outside 1 ... 1000", false},
        {"--video v.mp4 --no-audio --scale 0", "--scale 0 is outside 1 ... 8", false},
        {"--video v.mp4 --no-audio --scale 9", "--scale 9 is outside 1 ... 8", false},
        {"--at 5 --out a.png --scale 2", "apply to --video only", false},
        {"--frames f --from 2000 --to 2000", "--from 2000 must be before --to 2000", false},
        {"--frames f --from 100 --to 200 --fps 1", "no frame at 1 fps lies in 100 ... 200 ms", false},
        {"--to 300000 --frames f", "--to 300000 is outside 0 ... 253000 ms", false},
        {"--at 5 --out no-such-dir/a.png", "cannot write no-such-dir/a.png", false},
        {"--at 5 --out existing-dir", "cannot write existing-dir: it is a folder", false},
        {"--frames no-such-dir/f", "cannot write frames into no-such-dir/f", false},
        {"--video no-such-dir/v.mp4 --no-audio", "cannot write no-such-dir/v.mp4", false},
        {"--video v.mp4 --no-audio", "install the Debian package ffmpeg", true},
        {"--video v.mp4 --music missing.ogg", "music file missing.ogg not found", false},
        {"--video v.mp4", "--no-audio for a silent video", false},
    };
    for (const Case& c : cases) {
        if (c.noFfmpeg) setenv("PATH", (dir_ + "/existing-dir").c_str(), 1);
        char* text = nullptr;
        size_t size = 0;
        std::FILE* err = open_memstream(&text, &size);
        // No program path: a Harvela.ogg beside the test program is not looked for.
        const int code = RunCaptureCommand(Split(c.line), PartFactories{}, err, "");
        std::fclose(err);
        const std::string message(text, size);
        free(text);
        if (c.noFfmpeg) setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(code, 2) << c.line;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.line << " said: " << message;
        EXPECT_EQ(message.rfind("harvela-capture: ", 0), 0u) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(".")) files += e.path().filename() != "existing-dir";
        EXPECT_EQ(files, 0u) << c.line;
        EXPECT_TRUE(fs::is_empty("existing-dir")) << c.line;
    }
}

}  // namespace
