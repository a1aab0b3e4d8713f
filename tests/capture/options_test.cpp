// Command lines of harvela-capture: good ones parse to the right settings; bad ones give one
// clear line on stderr, exit code 2, and write nothing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/split.h"
#include "tools/capture/capture.h"

namespace {
namespace fs = std::filesystem;

// Checks the capture tool's command line at two levels. The CaptureOptions tests call
// ParseCaptureOptions and the frame helpers directly and look at the values that come back. The
// BadCommandLine tests go through RunCaptureCommand, so they also reach refusals that depend on
// the file system or on PATH. There, SetUp moves the process into a fresh folder, each case hands
// its arguments to ExpectRefused, and that compares the folder before and after the run. Most
// cases are single strings cut at spaces; those whose arguments hold spaces or are empty are given
// as vectors.
std::vector<std::string> Split(const std::string& s) { return SplitAt(s, ' '); }

// One CaptureOptions is passed to every parse here on purpose. The later checks for defaults hold
// only if ParseCaptureOptions resets the struct before filling it, so a parser that merely
// overwrote the options it met would fail.
TEST(CaptureOptions, GoodCommandLines) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(ParseCaptureOptions(Split("--at 41500 --out a.png --at 0 --out b.png --fps 30"), &o, &error)) << error;
    // Times stay in the order given, not sorted, and the file at the same index belongs to each:
    // 41500 goes to a.png and 0 to b.png.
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

    // Still looks at the result of the parse before, which had no --lossless. It has to stand
    // above the next call, which sets the flag.
    EXPECT_FALSE(o.lossless);
    ASSERT_TRUE(ParseCaptureOptions(Split("--video s.mkv --lossless --hashes h"), &o, &error)) << error;
    EXPECT_TRUE(o.lossless);
    EXPECT_EQ(o.hashesFile, "h");

    // The two earlier lines set --fps 1000, --scale 8 and a range, so the values below show that
    // nothing is carried over: 60 fps, scale 1 and the whole 0 to 253000 ms.
    ASSERT_TRUE(ParseCaptureOptions(Split("--frames d"), &o, &error));
    EXPECT_EQ(o.framesDir, "d");
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.from, 0);
    EXPECT_EQ(o.to, 253000);
    EXPECT_EQ(o.scale, 1);

    // The last millisecond, 253000, is itself a valid moment; 253001 is refused in the table of
    // bad lines.
    ASSERT_TRUE(ParseCaptureOptions(Split("--at 253000 --out end.png --fps 1"), &o, &error));
    // Help is accepted with no output named, although an empty command line is refused with
    // "nothing to capture".
    ASSERT_TRUE(ParseCaptureOptions(Split("--help"), &o, &error));
    EXPECT_TRUE(o.help);
}

// The habits of ffmpeg and ImageMagick users: --name=value, m:ss times, "-" for standard
// output, a version, sizes and encoder settings.
TEST(CaptureOptions, GoodCommandLinesTable) {
    // `holds` is a predicate over the parsed options, so each row can check just the fields its
    // line is about; `what` labels the row when it fails.
    struct Case {
        const char* line;
        std::function<bool(const CaptureOptions&)> holds;
        const char* what;
    };
    // Times in m:ss end up as milliseconds: 1:30 is 90 * 1000 = 90000, 0:41.5 is 41000 + 500, and
    // 4:13.000 is 253000, the very end. A plain number is already milliseconds. When --crf is not
    // given, crf is -1, which keeps it apart from a real 0. Videos with neither --no-audio nor
    // --music parse here; a missing sound track is refused later, by RunCaptureCommand.
    const Case cases[] = {
        {"--at=41500 --out=a.png", [](auto& o) { return o.stillTimes == std::vector<int32_t>{41500}; }, "= values"},
        {"--at 1:30 --out a.png", [](auto& o) { return o.stillTimes[0] == 90000; }, "m:ss"},
        {"--at 0:41.5 --out a.png", [](auto& o) { return o.stillTimes[0] == 41500; }, "one decimal"},
        {"--at 0:00.007 --out a.png", [](auto& o) { return o.stillTimes[0] == 7; }, "three decimals"},
        {"--at 4:13.000 --out a.PNG", [](auto& o) { return o.stillTimes[0] == 253000; }, "the end, upper case"},
        {"--at 00:05 --out a.png", [](auto& o) { return o.stillTimes[0] == 5000; }, "two-digit minutes"},
        {"--frames d --from=0:01 --to 0:02.25",
         [](auto& o) { return o.from == 1000 && o.to == 2250 && o.rangeGiven; }, "range in m:ss"},
        {"--hashes h", [](auto& o) { return !o.rangeGiven && o.from == 0 && o.to == 253000; }, "whole show"},
        {"--hashes - --to 1000", [](auto& o) { return o.hashesFile == "-" && o.rangeGiven; }, "stdout, range"},
        {"--at 5 --out -", [](auto& o) { return o.stillFiles[0] == "-"; }, "PNG to stdout"},
        {"--video v.MP4 --size=1920x1080 --crf 18 --preset medium",
         [](auto& o) { return o.frameWidth == 1920 && o.frameHeight == 1080 && o.crf == 18 && o.preset == "medium"; },
         "sizes and encoder"},
        {"--video v.mp4 --height 1080", [](auto& o) { return o.height == 1080 && o.crf == -1 && o.preset.empty(); },
         "height, defaults"},
        {"--video v.webm --crf 63 --no-audio", [](auto& o) { return o.crf == 63 && o.noAudio; }, "VP9's range"},
        {"--video v.mov --no-audio", [](auto& o) { return o.videoFile == "v.mov"; }, "QuickTime"},
        {"--version", [](auto& o) { return o.version; }, "version"},
        {"-h", [](auto& o) { return o.help; }, "short help"},
    };
    // Options are built anew for each row. The ASSERT ends the test at the first line that does
    // not parse, which also keeps the predicates from indexing an empty stillTimes or stillFiles.
    for (const Case& c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(ParseCaptureOptions(Split(c.line), &o, &error)) << c.line << ": " << error;
        EXPECT_TRUE(c.holds(o)) << c.what << ": " << c.line;
    }
    EXPECT_EQ(std::string(CaptureVersion()), "harvela-capture 1.0.0\n");
}

// FrameAtOrAfter gives the first frame not earlier than t, FrameAtOrBefore the last one not later.
// Both must agree when a frame falls on t.
TEST(CaptureOptions, FrameOfAMoment) {
    struct Case {
        int32_t fps, t;
        int64_t after, before;
    };
    // Frame times count in whole milliseconds. At 60 fps frame 1 is due at 16.67 ms and counts as
    // 17, so t = 17 gives 1 both ways and t = 18 gives 2 and 1. Rounding 17 * 60 / 1000 = 1.02 up
    // would wrongly give 2 for the first. The same holds at 7 fps, where frame 1 is due at 142.86
    // ms and counts as 143.
    const Case cases[] = {{60, 0, 0, 0},         {60, 1, 1, 0},         {60, 17, 1, 1},
                          {60, 18, 2, 1},        {60, 41500, 2490, 2490}, {60, 253000, 15180, 15180},
                          {7, 143, 1, 1},        {7, 144, 2, 1},        {1, 1, 1, 0},
                          {1000, 253000, 253000, 253000}, {7, 253000, 1771, 1771}, {3, 252999, 759, 758}};
    for (const Case& c : cases) {
        EXPECT_EQ(FrameAtOrAfter(c.fps, c.t), c.after) << c.fps << " fps at " << c.t;
        EXPECT_EQ(FrameAtOrBefore(c.fps, c.t), c.before) << c.fps << " fps at " << c.t;
    }
}

// Runs bad command lines in a fresh folder: exit 2, one line naming the fault, nothing written.
class BadCommandLine : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so the relative names in the cases land
    // in this folder. The old one is saved before the move, for TearDown. mkdtemp replaces the X's
    // in place, which is why the template is a writable array and not a literal.
    void SetUp() override {
        char tmpl[] = "/tmp/harvela-capture-opt-XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    // Goes back first, so that the process does not stand in a folder being deleted. remove_all
    // deletes links themselves and not what they point to, so a link to /dev/null is harmless
    // here.
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // Every name under the folder with its type, and the size of each regular file.
    static std::string Listing() {
        // symlink_status describes a link itself, not its target, so links are listed as links,
        // even one that points to nothing. Sizes are asked for regular files alone because
        // file_size fails on pipes, sockets and folders. Comparing two listings shows entries
        // added, removed, changed in type or changed in size.
        std::string out;
        for (const auto& e : fs::recursive_directory_iterator(".")) {
            const fs::file_status st = fs::symlink_status(e.path());
            out += e.path().string() + " " + std::to_string(static_cast<int>(st.type()));
            if (st.type() == fs::file_type::regular) out += " " + std::to_string(fs::file_size(e.path()));
            out += "\n";
        }
        return out;
    }
    // Runs one command line that must be refused with a message containing `message`.
    void ExpectRefused(const std::vector<std::string>& args, const std::string& message) {
        // Label for failure messages. The brackets make blanks and empty arguments visible, as in
        // [ 60] or [], and the cut at 60 characters keeps the path longer than PATH_MAX from
        // flooding the output.
        std::string line;
        for (const std::string& a : args) line += "[" + a.substr(0, 60) + "]";
        const std::string before = Listing();
        char* text = nullptr;
        size_t size = 0;
        // Collects what the command prints in memory. `text` and `size` are filled in only when
        // the stream is flushed or closed, so the fclose must come before `said` is built; the
        // buffer then belongs to the caller, who frees it.
        std::FILE* err = open_memstream(&text, &size);
        // No program path: a Harvela.ogg beside the test program is not looked for.
        const int code = RunCaptureCommand(args, PartFactories{}, err, "");
        std::fclose(err);
        const std::string said(text, size);
        free(text);
        // These are EXPECTs, not ASSERTs, so one refusal shows all that is wrong with it and the
        // caller's loop goes on to the next case.
        EXPECT_EQ(code, 2) << line;
        EXPECT_NE(said.find(message), std::string::npos) << line << " said: " << said;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the program's name.
        EXPECT_EQ(said.rfind("harvela-capture: ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(Listing(), before) << line;
    }
    // Absolute path of the test's folder, still usable after the change of directory; one test
    // builds a PATH from it.
    std::string dir_;
    fs::path old_;
};

// Each row is a line with one fault to be named, matched by a piece of the message, so most rows
// keep the rest of the line valid.
TEST_F(BadCommandLine, OneLineExitTwoNothingWritten) {
    // Serves two cases: an output name that is a folder but ends in .png, so the extension is not
    // what gets refused, and an empty folder to use as PATH.
    fs::create_directory("existing-dir.png");
    // A PATH without ffmpeg for the one case that needs it missing.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    struct Case {
        const char* line;
        const char* message;
        bool noFfmpeg;
    };
    // Many rows sit just past a limit: 253001 ms, 1001 fps, scale 9, crf 52 for mp4 and 64 for
    // webm. Height 1081 is in range but odd, while 94 is even but too small. With --from 100 --to
    // 200 --fps 1, the frames fall at 0 and 1000 ms, so none lies in the range. A picture of
    // 1024x768 fits the width of 1280x720 but not its height. Names are compared after tidying, so
    // ./a.png and a.png are the same output.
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
        {"--hashes h --lossless", "apply to --video only", false},
        {"--video v.mp4 --lossless --no-audio", "--lossless writes Matroska: name the video FILE.mkv", false},
        {"--video v.webm --lossless --no-audio", "--lossless writes Matroska", false},
        {"--frames f --from 2000 --to 2000", "--from 2000 must be before --to 2000", false},
        {"--frames f --from 100 --to 200 --fps 1", "no frame at 1 fps lies in 100 ... 200 ms", false},
        {"--to 300000 --frames f", "--to 300000 is outside 0 ... 253000 ms", false},
        {"--at 5 --out no-such-dir/a.png", "cannot write no-such-dir/a.png", false},
        {"--at 5 --out existing-dir.png", "cannot write existing-dir.png: it is a folder", false},
        {"--frames no-such-dir/f", "cannot write frames into no-such-dir/f", false},
        {"--video no-such-dir/v.mp4 --no-audio", "cannot write no-such-dir/v.mp4", false},
        {"--video v.mp4 --no-audio", "install the Debian package ffmpeg", true},
        {"--video v.mp4 --music missing.ogg", "music file missing.ogg not found", false},
        {"--video v.mp4", "--no-audio for a silent video", false},
        // Each option once (but the --at/--out pairs); each file once.
        {"--hashes h --fps 60 --fps 30", "--fps is given twice", false},
        {"--hashes a --hashes b", "--hashes is given twice", false},
        {"--video a.mp4 --video=b.mp4 --no-audio", "--video is given twice", false},
        {"--hashes h --no-audio --no-audio --video v.mp4", "--no-audio is given twice", false},
        {"--at 1 --out a.png --hashes a.png", "a.png is named as two outputs", false},
        {"--at 1 --out a.png --at 2 --out ./a.png", "./a.png (a.png) is named as two outputs", false},
        {"--at 1 --out a.png --at 2 --out a.png", "a.png is named as two outputs", false},
        {"--hashes - --at 1 --out -", "only one output can go to standard output", false},
        // Formats by extension, before anything runs.
        {"--at 1 --out x.jpg", "stills are written as PNG", false},
        {"--at 1 --out png", "stills are written as PNG", false},
        {"--video x.avi --no-audio", "--video x.avi: not a video format written here; name it FILE.mp4", false},
        {"--video - --no-audio", "not a video format written here", false},
        {"--video v.mp4 --lossless --no-audio", "--lossless writes Matroska", false},
        {"--video v.mkv --lossless --crf 0 --no-audio", "--lossless has none", false},
        {"--video v.webm --preset fast --no-audio", "a .webm video is VP9", false},
        {"--video v.mp4 --crf 52 --no-audio", "--crf 52 is outside 0 ... 51 for this format", false},
        {"--video v.webm --crf 64 --no-audio", "--crf 64 is outside 0 ... 63", false},
        {"--video v.mp4 --preset quick --no-audio", "--preset quick is not one of x264's presets", false},
        // Times.
        {"--at 4:13.001 --out a.png", "--at 4:13.001 is outside 0 ... 253000 ms (0:00 ... 4:13)", false},
        {"--at 1:60 --out a.png", "--at: '1:60' is not a time", false},
        {"--at 1:5 --out a.png", "--at: '1:5' is not a time", false},
        {"--at 1:05.1234 --out a.png", "is not a time", false},
        {"--at 1:05. --out a.png", "is not a time", false},
        {"--at :05 --out a.png", "is not a time", false},
        {"--at 1:05:00 --out a.png", "is not a time", false},
        {"--at -1:05 --out a.png", "is not a time", false},
        {"--frames f --from 0:02 --to 0:01.999", "--from 2000 must be before --to 1999", false},
        // getopt_long's cases: a value given to a switch, a value left out after '='.
        {"--video v.mp4 --no-audio=yes", "--no-audio takes no value", false},
        {"--hashes h --fps=", "--fps: '' is not a whole number", false},
        {"--hashes h --bogus=3", "unknown option --bogus", false},
        {"--help --bogus", "unknown option --bogus", false},
        // Sizes.
        {"--video v.mp4 --no-audio --scale 2 --height 768", "--scale and --height both set", false},
        {"--video v.mp4 --no-audio --height 1081", "--height 1081 is odd", false},
        {"--video v.mp4 --no-audio --height 94", "--height 94 is outside 96 ... 4320", false},
        {"--video v.mp4 --no-audio --size 1920", "--size: '1920' is not WIDTHxHEIGHT", false},
        {"--video v.mp4 --no-audio --size 1921x1080", "is not WIDTHxHEIGHT", false},
        {"--video v.mp4 --no-audio --size 1280x720 --scale 2", "--size 1280x720 cannot hold the 1024x768 picture",
         false},
        {"--at 1 --out a.png --height 768", "apply to --video only", false},
        {"--hashes h --crf 20", "apply to --video only", false},
        {"--at 1 --out a.png --from 0:01", "--from and --to apply to --frames, --video and --hashes", false},
        // --hashes keeps to a range given, so an empty one is refused as for --frames.
        {"--hashes h --from 100 --to 200 --fps 1", "no frame at 1 fps lies in 100 ... 200 ms", false},
    };
    // PATH is swapped for a single row and put back at once, so the other rows see the real one.
    // ExpectRefused returns even when its checks fail, so the restoring line is still reached.
    for (const Case& c : cases) {
        if (c.noFfmpeg) setenv("PATH", (dir_ + "/existing-dir.png").c_str(), 1);
        ExpectRefused(Split(c.line), c.message);
        if (c.noFfmpeg) setenv("PATH", path.c_str(), 1);
    }
}

// Only regular files are written: a name that holds anything else, or a link to anything
// else, is refused before rendering; so are names too long for the system and numbers that
// are more than plain digits.
TEST_F(BadCommandLine, OutputsThatAreNotRegularFilesAndOddNamesAndNumbers) {
    // Target of a link, and also an output and a music file that turn out to be a folder.
    fs::create_directory("folder");
    fs::create_directory("frames");
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    ASSERT_EQ(mkfifo("pipe.png", 0666), 0);
    // Stands in the way of a single frame. At the default 60 fps frame 3 falls at 50 ms, inside
    // the case's range of 0 to 100 ms, so the refusal must come from looking at the frame names
    // and not just at the folder.
    ASSERT_EQ(mkfifo("frames/frame-000003.png", 0666), 0);
    // bind is what creates the socket's entry in the folder; nobody needs to listen on it. The
    // relative name also fits the short sun_path however long the folder's own path is.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", "socket");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The first argument is the target, the second the link. Relative targets are looked up from
    // the link's own folder.
    fs::create_symlink("folder", "link-to-folder");
    fs::create_symlink("/dev/null", "link-to-device.mp4");
    fs::create_symlink("pipe", "link-to-pipe.png");
    // Nothing called "nowhere" is created. Opening this link for writing could create that file,
    // which the comparison of listings would show.
    fs::create_symlink("nowhere", "link-to-nothing");
    std::ofstream("tone.ogg") << "not looked at";
    // One character more than a single name may have: 256 where NAME_MAX is 255. With ".mp4" added
    // it becomes the 260 of a later message.
    const std::string longName(NAME_MAX + 1, 'n');
    // Each "folder/../" leads back to where it started, and every name in it is short, so only the
    // total length is at fault. With a PATH_MAX of 4096 the loop stops at 4100 characters, and
    // a.png makes it 4105.
    std::string longPath;
    while (longPath.size() < PATH_MAX) longPath += "folder/../";
    longPath += "a.png";

    // Arguments are kept as a vector because Split would cut " 60" and "60 " at the blank.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A link is reported by what it leads to, not merely as a link. Among the numbers, signs,
    // blanks, hexadecimal and exponents are refused, and "-" means standard output for a file name
    // but is no number for --fps.
    const Case cases[] = {
        {{"--at", "5", "--out", "pipe.png"}, "cannot write pipe.png: it is a pipe"},
        {{"--hashes", "/dev/null"}, "cannot write /dev/null: it is a device"},
        {{"--hashes", "socket"}, "cannot write socket: it is a socket"},
        {{"--hashes", "folder"}, "cannot write folder: it is a folder"},
        {{"--hashes", "link-to-folder"}, "it is a link to a folder"},
        {{"--video", "link-to-device.mp4", "--no-audio"}, "it is a link to a device"},
        {{"--at", "5", "--out", "link-to-pipe.png"}, "it is a link to a pipe"},
        {{"--hashes", "link-to-nothing"}, "it is a link to nothing"},
        {{"--frames", "frames", "--to", "100"}, "cannot write frames/frame-000003.png: it is a pipe"},
        {{"--hashes", longName}, "a name in it has 256 characters"},
        {{"--at", "5", "--out", "folder/" + longName + "/a.png"}, "a name in it has 256 characters"},
        {{"--video", longName + ".mp4", "--no-audio"}, "a name in it has 260 characters"},
        {{"--hashes", longPath}, "longer than the"},
        {{"--frames", longName}, "a name in it has 256 characters"},
        {{"--video", "v.mp4", "--music", "folder"}, "--music folder is a folder, not a music file"},
        {{"--video", "v.mp4", "--music", "pipe"}, "--music pipe is not a regular file"},
        {{"--hashes", "h", "--fps", " 60"}, "--fps: ' 60' is not a whole number"},
        {{"--hashes", "h", "--fps", "+60"}, "--fps: '+60' is not a whole number"},
        {{"--hashes", "h", "--fps", "60 "}, "--fps: '60 ' is not a whole number"},
        {{"--hashes", "h", "--fps", ""}, "--fps: '' is not a whole number"},
        {{"--hashes", "h", "--fps", "-"}, "--fps: '-' is not a whole number"},
        {{"--at", "0x10", "--out", "a.png"}, "--at: '0x10' is not a whole number"},
        {{"--frames", "f", "--from", "1e3"}, "--from: '1e3' is not a whole number"},
    };
    for (const Case& c : cases) ExpectRefused(c.args, c.message);
    // Closing frees the descriptor but leaves the socket's name in the folder; TearDown removes
    // that.
    close(sock);
}

}  // namespace
