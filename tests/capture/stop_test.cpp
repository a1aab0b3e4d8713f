// The capture program ended early (by a signal, by ffmpeg going away) and its smaller refusals:
// each leaves no unfinished file and says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A running capture program, its stderr in a file; killed if a test leaves it running.
class Capture {
public:
    Capture(const std::vector<std::string>& args, const std::string& errFile, const std::string& pathPrefix) {
        std::vector<std::string> all = {HARVELA_CAPTURE_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("PATH=", 0) != 0) env.push_back(*e);
        const char* path = std::getenv("PATH");
        env.push_back("PATH=" + pathPrefix + (path ? path : "/usr/bin:/bin"));
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // Signals as a terminal would leave them, whatever the test runner ignores or blocks.
        sigset_t all_signals, none;
        sigfillset(&all_signals);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &all_signals);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    ~Capture() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0; }
    // Waits up to seconds for the end; returns the exit code, or -1 (then kills it).
    int Wait(int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_) + 1000;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    mutable int status_ = 0;
};

// A folder of a test's own: bin/ for an ffmpeg of the test's own, put on the front of PATH, and
// out/ for what the capture writes.
class Workspace {
public:
    Workspace() {
        char tmpl[] = "/tmp/harvela-stop-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directory(In("bin"));
        fs::create_directory(In("out"));
    }
    ~Workspace() { fs::remove_all(dir_); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string In(const std::string& name) const { return dir_ + "/" + name; }

    // The fake ffmpeg: a shell script, which first notes its process id.
    void FakeFfmpeg(const std::string& body) {
        std::ofstream(In("bin/ffmpeg")) << "#!/bin/sh\necho $$ > " << In("ffmpeg.pid") << "\n" << body << "\n";
        fs::permissions(In("bin/ffmpeg"), fs::perms::owner_all);
    }
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ + "/out")) names.push_back(e.path().filename());
        return names;
    }
    // Waits until ffmpeg has started (its temporary file is there and it noted its id).
    bool FfmpegStarted(const Capture& run) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline && run.Running()) {
            if (!Outputs().empty() && !Text(In("ffmpeg.pid")).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool FfmpegGone() {
        const pid_t pid = static_cast<pid_t>(std::atoi(Text(In("ffmpeg.pid")).c_str()));
        return pid > 0 && kill(pid, 0) != 0;
    }

protected:
    std::string dir_;
};

class CaptureStop : public ::testing::Test, protected Workspace {};

// ffmpeg stalled before taking a frame, or stalled after the last while finishing the file,
// and deaf to SIGTERM in both cases: each stop signal still ends the capture, ffmpeg with it.
// The eight captures run side by side, each in a folder of its own: most of a case is the
// second the capture gives ffmpeg to end after SIGTERM before it kills it.
struct StopCase {
    int signal;
    const char* name;
    bool whileFinishing;
};
constexpr StopCase kStopCases[] = {{SIGINT, "SIGINT", false}, {SIGTERM, "SIGTERM", false}, {SIGHUP, "SIGHUP", false},
                                   {SIGPIPE, "SIGPIPE", false}, {SIGINT, "SIGINT", true},   {SIGTERM, "SIGTERM", true},
                                   {SIGHUP, "SIGHUP", true},    {SIGPIPE, "SIGPIPE", true}};

TEST(CaptureStopSignals, EachEndsWithNoFileLeft) {
    struct Run {
        StopCase c;
        Workspace w;
        std::unique_ptr<Capture> capture;
        std::string Name() const { return std::string(c.name) + (c.whileFinishing ? " while finishing" : " while stalled"); }
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (const StopCase& c : kStopCases) {
        runs.push_back(std::make_unique<Run>());
        Run& r = *runs.back();
        r.c = c;
        // One that never reads its input, or one that reads it all (to the end of the input,
        // which the capture closes after the last frame), notes that, and then never ends.
        r.w.FakeFfmpeg(std::string(c.whileFinishing ? "cat > /dev/null\ntouch " + r.w.In("drained") + "\n" : "") +
                       "trap '' TERM\nexec sleep 300");
        r.capture = std::make_unique<Capture>(
            std::vector<std::string>{"--video", r.w.In("out/show.mp4"), "--no-audio", "--fps", "10", "--to", "1500"},
            r.w.In("err.txt"), r.w.In("bin:"));
        ASSERT_GT(r.capture->Pid(), 0) << r.Name();
    }
    for (auto& r : runs) {
        ASSERT_TRUE(r->w.FfmpegStarted(*r->capture)) << r->Name() << ": " << Text(r->w.In("err.txt"));
        if (!r->c.whileFinishing) continue;
        // Every frame is taken and the capture waits for ffmpeg to finish the file.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline && !fs::exists(r->w.In("drained")))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(r->w.In("drained"))) << r->Name();
    }
    // The stalled ones a moment longer in their stall.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto& r : runs) {
        ASSERT_TRUE(r->capture->Running()) << r->Name();
        kill(r->capture->Pid(), r->c.signal);
    }
    for (auto& r : runs) {
        const int code = r->capture->Wait(20);
        const std::string err = Text(r->w.In("err.txt"));
        EXPECT_EQ(code, 128 + r->c.signal) << r->Name() << ": " << err;
        EXPECT_NE(err.find(std::string("harvela-capture: stopped by ") + r->c.name + "; no unfinished file is left"),
                  std::string::npos)
            << r->Name() << ": " << err;
        EXPECT_EQ(r->w.Outputs(), std::vector<std::string>{}) << r->Name();
        EXPECT_TRUE(r->w.FfmpegGone()) << r->Name();
    }
}

// The real ffmpeg, stopped in the middle of a video with its music: once its file holds
// encoded frames (past the 48 bytes of its first boxes). The whole minute takes under two
// seconds here, so a fixed wait could miss the middle.
TEST_F(CaptureStop, RealFfmpegStoppedInTheMiddle) {
    Capture run({"--video", In("out/show.mp4"), "--fps", "30", "--to", "60000"}, In("err.txt"), "");
    ASSERT_GT(run.Pid(), 0);
    auto encoding = [&] {
        const std::vector<std::string> out = Outputs();
        std::error_code error;
        return out.size() == 1 && fs::file_size(In("out/" + out[0]), error) > 4096 && !error;
    };
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!encoding() && run.Running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(run.Running()) << Text(In("err.txt"));
    ASSERT_EQ(Outputs().size(), 1u);
    EXPECT_NE(Outputs()[0], "show.mp4");  // still the temporary file
    kill(run.Pid(), SIGTERM);
    const int code = run.Wait(20);
    EXPECT_EQ(code, 128 + SIGTERM) << Text(In("err.txt"));
    EXPECT_EQ(Outputs(), std::vector<std::string>{});
}

// ffmpeg killed while taking frames prints nothing; the message says what happened to it.
TEST_F(CaptureStop, FfmpegKilledIsSaidSo) {
    FakeFfmpeg("head -c 2000000 > /dev/null\nkill -9 $$");
    Capture run({"--video", In("out/show.mp4"), "--no-audio", "--fps", "10", "--to", "5000"}, In("err.txt"), In("bin:"));
    const int code = run.Wait(60);
    const std::string err = Text(In("err.txt"));
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find("harvela-capture: ffmpeg was ended by signal 9 (Killed) before it had every frame"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("see its message"), std::string::npos) << err;
    EXPECT_EQ(Outputs(), std::vector<std::string>{});
}

// A --music that cannot be opened is refused with the system's reason.
TEST_F(CaptureStop, MusicThatCannotBeOpenedSaysWhy) {
    fs::create_symlink(In("loop-b"), In("loop-a"));
    fs::create_symlink(In("loop-a"), In("loop-b"));
    Capture run({"--video", In("out/show.mp4"), "--music", In("loop-a")}, In("err.txt"), "");
    EXPECT_EQ(run.Wait(60), 2);
    const std::string err = Text(In("err.txt"));
    EXPECT_NE(err.find("music file " + In("loop-a") + ": Too many levels of symbolic links"), std::string::npos)
        << err;
    Capture missing({"--video", In("out/show.mp4"), "--music", In("nothing.ogg")}, In("err2.txt"), "");
    EXPECT_EQ(missing.Wait(60), 2);
    EXPECT_NE(Text(In("err2.txt")).find("music file " + In("nothing.ogg") + " not found"), std::string::npos)
        << Text(In("err2.txt"));
    EXPECT_EQ(Outputs(), std::vector<std::string>{});
}

// Music that ends before the video does gets a warning line; the video is still made.
TEST_F(CaptureStop, MusicShorterThanTheVideoIsWarnedOf) {
    ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 "
                           "-c:a libvorbis " + In("short.ogg")).c_str()),
              0);
    Capture run({"--video", In("out/show.mp4"), "--music", In("short.ogg"), "--fps", "10", "--to", "1500"},
            In("err.txt"), "");
    EXPECT_EQ(run.Wait(120), 0) << Text(In("err.txt"));
    const std::string err = Text(In("err.txt"));
    EXPECT_NE(err.find("harvela-capture: warning: the music " + In("short.ogg") + " lasts 1.00 s"), std::string::npos)
        << err;
    EXPECT_EQ(Outputs(), std::vector<std::string>{"show.mp4"});
    // Music as long as the video: no warning.
    Capture full({"--video", In("out/show.mp4"), "--music", In("short.ogg"), "--fps", "10", "--to", "1000"},
             In("err2.txt"), "");
    EXPECT_EQ(full.Wait(120), 0) << Text(In("err2.txt"));
    EXPECT_EQ(Text(In("err2.txt")).find("warning"), std::string::npos) << Text(In("err2.txt"));
}

// A file the user may not write is not replaced, although the folder would let a rename do it.
TEST_F(CaptureStop, AFileTheUserMayNotWriteIsNotReplaced) {
    fs::permissions(In("out"), fs::perms::all);  // world-writable, no sticky bit
    std::ofstream(In("out/still.png")) << "keep";
    fs::permissions(In("out/still.png"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_, fs::perms::all);
    // As root every file is writable: the capture then runs as another user, as in the case it is for.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        const int err = open(In("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(err, 2);
        execl(HARVELA_CAPTURE_PROGRAM, HARVELA_CAPTURE_PROGRAM, "--at", "1000", "--out", In("out/still.png").c_str(),
              static_cast<char*>(nullptr));
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << Text(In("err.txt"));
    EXPECT_NE(Text(In("err.txt")).find("cannot write " + In("out/still.png") + ": Permission denied"),
              std::string::npos)
        << Text(In("err.txt"));
    EXPECT_EQ(Text(In("out/still.png")), "keep");
    EXPECT_EQ(Outputs(), std::vector<std::string>{"still.png"});
}

}  // namespace
