#include "tools/capture/capture.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>

#include "core/clock.h"
#include "core/random.h"
#include "gfx/framebuffer.h"
#include "tools/capture/frame_hash.h"
#include "tools/capture/output_file.h"
#include "tools/capture/png_file.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_encoder.h"

int64_t FrameAtOrAfter(int32_t fps, int32_t t) {
    const HeadlessDriver clock(fps);
    int64_t n = std::max<int64_t>(0, static_cast<int64_t>(t) * fps / 1000 - 1);
    while (clock.TimeOfFrame(n) < t) ++n;
    return n;
}

int64_t FrameAtOrBefore(int32_t fps, int32_t t) {
    const HeadlessDriver clock(fps);
    int64_t n = FrameAtOrAfter(fps, t);
    if (clock.TimeOfFrame(n) > t) --n;  // t lies between two frames: the earlier is showing
    return n;
}

namespace {
volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void OnInterrupt(int) { gInterrupted = 1; }

// Catches Ctrl-C and termination for the length of a run, so a video is never left half
// written; a broken pipe to ffmpeg shows as a write error instead of ending the program.
class SignalScope {
public:
    SignalScope() {
        gInterrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &oldPipe_);
    }
    ~SignalScope() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGPIPE, &oldPipe_, nullptr);
    }

private:
    struct sigaction oldInt_ {}, oldTerm_ {}, oldPipe_ {};
};

bool IsDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}
std::string Parent(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}
// A file can be created at path: its folder exists and is writable, and path is no folder.
bool CanCreate(const std::string& path, std::string* error) {
    const std::string dir = Parent(path);
    if (!IsDir(dir) || access(dir.c_str(), W_OK) != 0) {
        *error = "cannot write " + path + ": folder " + dir + " does not exist or is not writable";
        return false;
    }
    if (IsDir(path)) {
        *error = "cannot write " + path + ": it is a folder";
        return false;
    }
    return true;
}

// Writes a PNG under a temporary name and renames it, so no half-written picture is left.
bool WritePngFile(const std::string& path, const uint32_t* pixels, std::string* error) {
    const std::string temp = path + ".part";
    if (!WritePng(temp, pixels, kScreenWidth, kScreenHeight) || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The headless driver, handing each presented frame to the capture before moving on.
class CaptureDriver : public HeadlessDriver {
public:
    using Sink = std::function<bool(int64_t frame, int32_t musicMs)>;
    CaptureDriver(int32_t fps, Sink sink) : HeadlessDriver(fps), sink_(std::move(sink)) {}
    void Present() override {
        const auto begin = std::chrono::steady_clock::now();
        if (!failed_ && !sink_(Frame(), MusicPosition())) failed_ = true;
        sinkSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        HeadlessDriver::Present();
    }
    bool Failed() const { return failed_; }
    double SinkSeconds() const { return sinkSeconds_; }

private:
    Sink sink_;
    bool failed_ = false;
    double sinkSeconds_ = 0;
};

std::string FindMusic(const CaptureOptions& o, const std::string& programPath) {
    if (!o.music.empty()) return Exists(o.music) ? o.music : std::string();
    if (Exists("Harvela.ogg")) return "Harvela.ogg";
    if (!programPath.empty()) {
        const std::string beside = Parent(programPath) + "/Harvela.ogg";
        if (Exists(beside)) return beside;
    }
    return {};
}
}  // namespace

int RunCaptureCommand(const std::vector<std::string>& args, const PartFactories& parts, std::FILE* err,
                      const std::string& programPath) {
    auto fail = [&](const std::string& message, int code) {
        std::fprintf(err, "harvela-capture: %s\n", message.c_str());
        return code;
    };
    CaptureOptions o;
    std::string error;
    if (!ParseCaptureOptions(args, &o, &error)) return fail(error, 2);
    if (o.help) {
        std::fputs(CaptureUsage(), stdout);
        return 0;
    }

    // ---- everything that can be checked before a frame is rendered ----
    for (const std::string& f : o.stillFiles)
        if (!CanCreate(f, &error)) return fail(error, 2);
    if (!o.framesDir.empty()) {
        if (Exists(o.framesDir) ? !IsDir(o.framesDir) || access(o.framesDir.c_str(), W_OK) != 0
                                : !IsDir(Parent(o.framesDir)) || access(Parent(o.framesDir).c_str(), W_OK) != 0)
            return fail("cannot write frames into " + o.framesDir + ": not a writable folder", 2);
    }
    if (!o.hashesFile.empty() && !CanCreate(o.hashesFile, &error)) return fail(error, 2);
    std::string ffmpeg, music;
    if (!o.videoFile.empty()) {
        if (!CanCreate(o.videoFile, &error)) return fail(error, 2);
        ffmpeg = FindFfmpeg();
        if (ffmpeg.empty())
            return fail("ffmpeg not found on PATH: install the Debian package ffmpeg (apt-get install ffmpeg)", 2);
        if (!o.noAudio) {
            music = FindMusic(o, programPath);
            if (music.empty())
                return fail("music file " + (o.music.empty() ? std::string("Harvela.ogg") : o.music) +
                                " not found (looked in the current folder and beside the program); give --music "
                                "FILE, or --no-audio for a silent video",
                            2);
        }
    }
    const int64_t rangeFirst = FrameAtOrAfter(o.fps, o.from);
    const int64_t rangeLast = FrameAtOrAfter(o.fps, o.to) - 1;  // the range is [from, to)
    const bool wantsRange = !o.framesDir.empty() || !o.videoFile.empty();
    if (wantsRange && rangeLast < rangeFirst)
        return fail("no frame at " + std::to_string(o.fps) + " fps lies in " + std::to_string(o.from) + " ... " +
                        std::to_string(o.to) + " ms",
                    2);
    std::multimap<int64_t, std::string> stills;
    int64_t lastFrame = wantsRange ? rangeLast : -1;
    for (size_t i = 0; i < o.stillTimes.size(); ++i) {
        const int64_t n = FrameAtOrBefore(o.fps, o.stillTimes[i]);
        stills.emplace(n, o.stillFiles[i]);
        lastFrame = std::max(lastFrame, n);
    }
    // The hashes run to the frame that ends the show, wherever that falls.
    const int64_t expectedFrames = o.hashesFile.empty() ? lastFrame + 1 : FrameAtOrAfter(o.fps, kShowEnd) + 1;
    if (!o.hashesFile.empty()) lastFrame = INT64_MAX;

    // ---- the run ----
    SignalScope signals;
    if (!o.framesDir.empty() && !IsDir(o.framesDir) && mkdir(o.framesDir.c_str(), 0777) != 0)
        return fail("cannot make the folder " + o.framesDir + ": " + std::strerror(errno), 2);
    OutputFile hashes;
    if (!o.hashesFile.empty() && !hashes.Open(o.hashesFile, &error)) return fail(error, 1);
    VideoEncoder video;
    if (!o.videoFile.empty()) {
        VideoEncoder::Settings s;
        s.ffmpeg = ffmpeg;
        s.file = o.videoFile;
        s.fps = o.fps;
        s.scale = o.scale;
        s.music = music;
        s.musicStart = o.from / 1000.0;
        s.frames = rangeLast - rangeFirst + 1;
        if (!video.Start(s, &error)) return fail(error, 1);
    }

    PixelBlock block;
    MusicTime = 0;
    FrameSeconds = 0.0;
    SeedRandom(0);  // the window would seed from the clock; the first scene reseeds in any case
    std::string sinkError;
    Progress progress(err, expectedFrames);
    CaptureDriver driver(o.fps, [&](int64_t frame, int32_t t) {
        const uint32_t* pixels = block.Frame();
        for (auto [it, end] = stills.equal_range(frame); it != end; ++it) {
            if (!WritePngFile(it->second, pixels, &sinkError)) return false;
            progress.Message("wrote " + it->second + " (frame " + std::to_string(frame) + ", music time " +
                             std::to_string(t) + " ms)");
        }
        if (!o.hashesFile.empty() &&
            std::fprintf(hashes.Stream(), "%lld %d %016llx\n", static_cast<long long>(frame), t,
                         static_cast<unsigned long long>(HashFrame(pixels, kScreenPixels))) < 0) {
            sinkError = "cannot write " + o.hashesFile + ": " + std::strerror(errno);
            return false;
        }
        if (frame < rangeFirst || frame > rangeLast) return true;
        if (!o.framesDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame));
            if (!WritePngFile(o.framesDir + name, pixels, &sinkError)) return false;
        }
        if (!o.videoFile.empty() && !video.Write(pixels, &sinkError)) return false;
        return true;
    });
    Sequencer seq(driver, parts);
    seq.Build();
    progress.Start();
    const auto begin = std::chrono::steady_clock::now();
    seq.StartClock();
    while (!gInterrupted && !driver.Failed() && !driver.QuitPosted() && driver.Frame() <= lastFrame) {
        seq.TickFrameClock();
        seq.DrawFrame();
        progress.Update(driver.Frame() - 1, MusicTime);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    progress.Finish();
    seq.Teardown();

    if (gInterrupted) {
        video.Abandon();
        return fail("interrupted; no unfinished file is left", 130);
    }
    if (driver.Failed()) {
        video.Abandon();
        return fail(sinkError, 1);
    }
    if (!o.hashesFile.empty()) {
        if (!hashes.Commit(&error)) return fail(error, 1);
        std::fprintf(err, "wrote %s (%lld frames at %d fps)\n", o.hashesFile.c_str(),
                     static_cast<long long>(driver.Frame()), o.fps);
    }
    if (!o.videoFile.empty()) {
        if (!video.Finish(&error)) return fail(error, 1);
        std::fprintf(err, "wrote %s (%lld frames at %d fps)\n", o.videoFile.c_str(),
                     static_cast<long long>(rangeLast - rangeFirst + 1), o.fps);
    }
    const double renderSeconds = std::max(seconds - driver.SinkSeconds(), 1e-9);
    std::fprintf(err, "render speed: %.1f frames/s (%lld frames rendered in %.2f s, writing excluded; %.1f frames/s "
                 "with writing)\n",
                 driver.Frame() / renderSeconds, static_cast<long long>(driver.Frame()), renderSeconds,
                 driver.Frame() / std::max(seconds, 1e-9));
    return 0;
}
