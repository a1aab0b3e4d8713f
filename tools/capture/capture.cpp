#include "tools/capture/capture.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows: no named pipes to wait on
#endif

#include "core/clock.h"
#include "core/random.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "core/data_file.h"
#include "tools/capture/frame_hash.h"
#include "tools/capture/output_file.h"
#include "tools/capture/png_file.h"
#include "tools/capture/progress.h"
#include "tools/capture/stop_signals.h"
#include "tools/capture/video_encoder.h"
#include "tools/capture/windows_names.h"

// Estimates the frame by division, starts one lower and steps up until the clock reaches t. The
// estimate must not overshoot, since the loop only goes forward. The product is formed in 64 bits
// so a long time at a high rate does not overflow.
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
constexpr const char* kMusicName = "Harvela.ogg";
constexpr const char* kStdout = "-";  // the name that stands for standard output

bool IsDir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}
// Writes a PNG to path (or the file its link leads to) through a temporary file.
bool WritePngFile(const std::string& path, const uint32_t* pixels, std::string* error) {
    if (path == kStdout) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);  // PNG bytes, not text
#endif
        if (!WritePng(stdout, pixels, kScreenWidth, kScreenHeight) || std::fflush(stdout) != 0) {
            *error = std::string("cannot write the PNG to standard output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    std::string target;
    OutputFile f;
    if (!CheckOutputPath(path, &target, error) || !f.Open(target, error)) return false;
    if (!WritePng(f.Stream(), pixels, kScreenWidth, kScreenHeight)) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return f.Commit(error);
}

// One name for one file, whichever way it was spelt: the real folder and the file's name in it.
std::string SameFileKey(const std::string& target) {
#ifdef _WIN32
    char* real = _fullpath(nullptr, Folder(target).c_str(), 0);
#else
    char* real = realpath(Folder(target).c_str(), nullptr);
#endif
    const size_t slash = target.find_last_of('/');
    std::string key = (real ? std::string(real) : Folder(target)) + "/" +
                      (slash == std::string::npos ? target : target.substr(slash + 1));
    std::free(real);
    return key;
}

std::string FrameFile(const std::string& dir, int64_t frame) {
    // Frame 42 becomes /frame-000042.png, so names sort in frame order up to 999999; longer
    // numbers simply take more digits. The buffer holds even the longest 64-bit number.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frame));
    return dir + name;
}

// The headless driver, handing each presented frame to the capture before moving on, and
// ending the run after lastFrame, at the show's end, on a stop signal or when the capture fails.
class CaptureDriver : public HeadlessDriver {
public:
    using Sink = std::function<bool(int64_t frame, int32_t musicMs)>;
    CaptureDriver(int32_t fps, int64_t lastFrame, Sink sink)
        : HeadlessDriver(fps), lastFrame_(lastFrame), sink_(std::move(sink)) {}
    Pass NextPass() override {
        if (StopSignals::Caught() || failed_ || Frame() > lastFrame_) return Pass::kEnd;
        return HeadlessDriver::NextPass();
    }
    void Present() override {
        const auto begin = std::chrono::steady_clock::now();
        if (!failed_ && !sink_(Frame(), MusicPosition())) failed_ = true;
        sinkSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        HeadlessDriver::Present();
    }
    bool Failed() const { return failed_; }
    double SinkSeconds() const { return sinkSeconds_; }

private:
    int64_t lastFrame_;
    Sink sink_;
    bool failed_ = false;
    double sinkSeconds_ = 0;
};

// A warning line when the music ends before the video does (the rest of the video is silent).
void WarnIfMusicIsShort(const std::string& ffmpeg, const std::string& music, double from, double videoSeconds,
                        std::FILE* err) {
    const double seconds = MediaSeconds(ffmpeg, music);
    if (seconds < 0 || seconds - from >= videoSeconds - 0.05) return;  // within an audio frame or two
    std::fprintf(err, "harvela-capture: warning: the music %s lasts %.2f s, so the video's %.2f s from %.3f s on have "
                 "only %.2f s of sound\n",
                 music.c_str(), seconds, videoSeconds, from, std::max(0.0, seconds - from));
}

// Whether the music can be opened for reading, with the system's reason when not; st gets its
// kind. Opened without waiting, so a pipe does not hold the check.
bool MusicReadable(const std::string& music, struct stat* st, std::string* error) {
    const int fd = open(music.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0 || fstat(fd, st) != 0) {
        const int why = errno;
        if (fd >= 0) close(fd);
        *error = "music file " + music + (why == ENOENT ? std::string(" not found") : ": " + std::string(std::strerror(why))) +
                 "; give --music FILE, or --no-audio for a silent video";
        return false;
    }
    close(fd);
    return true;
}

// The music file to mux in, or an empty string with *error set.
std::string FindMusic(const CaptureOptions& o, const std::string& programFolder, std::string* error) {
    if (!o.music.empty()) {
        struct stat st;
        if (!MusicReadable(o.music, &st, error)) return {};
        // ffmpeg would say something less clear, or wait forever on a pipe.
        if (!S_ISREG(st.st_mode)) {
            *error = "--music " + o.music + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
                     ", not a music file";
            return {};
        }
        return o.music;
    }
    const std::string found = FindDataFile(kMusicName, programFolder);
    if (found.empty())
        *error = std::string("music file ") + kMusicName + " not found (looked in " + DataFilePlaces(programFolder) +
                 "); give --music FILE, or --no-audio for a silent video";
    return found;
}
}  // namespace

int RunCaptureCommand(const std::vector<std::string>& args, const PartFactories& parts, std::FILE* err,
                      const std::string& programFolder) {
    auto fail = [&](const std::string& message, int code) {
        std::fprintf(err, "harvela-capture: %s\n", message.c_str());
        return code;
    };
    CaptureOptions o;
    std::string error;
    if (!ParseCaptureOptions(args, &o, &error)) return fail(error, 2);
    if (o.help || o.version) {
        std::fputs(o.help ? CaptureUsage() : CaptureVersion(), stdout);
        return 0;
    }

    // ---- everything that can be checked before a frame is rendered ----
    // Outputs: only regular files (or links to them) are overwritten, and every name fits.
    // Two outputs naming one file would overwrite each other: refused.
    std::string target, hashesTarget, videoTarget;
#ifdef _WIN32
    // Names Windows takes for devices or refuses outright, said plainly rather than as an error number.
    std::vector<std::string> names = o.stillFiles;
    for (const std::string* n : {&o.hashesFile, &o.videoFile, &o.framesDir})
        if (!n->empty()) names.push_back(*n);
    for (const std::string& n : names)
        if (!CheckWindowsName(n, &error)) return fail(error, 2);
#endif
    std::map<std::string, std::string> named;  // the file -> the name that named it first
    auto check = [&](const std::string& name, std::string* resolved) {
        if (name == kStdout) return true;
        if (!CheckOutputPath(name, resolved, &error)) return false;
        const auto [it, isNew] = named.emplace(SameFileKey(*resolved), name);
        if (!isNew) error = name + (it->second == name ? "" : " (" + it->second + ")") +
                            " is named as two outputs; name each output once";
        return isNew;
    };
    for (const std::string& f : o.stillFiles)
        if (!check(f, &target)) return fail(error, 2);
    if (!o.hashesFile.empty() && !check(o.hashesFile, &hashesTarget)) return fail(error, 2);
    if (!o.videoFile.empty() && !check(o.videoFile, &videoTarget)) return fail(error, 2);
    const int64_t rangeFirst = FrameAtOrAfter(o.fps, o.from);
    const int64_t rangeLast = FrameAtOrAfter(o.fps, o.to) - 1;  // the range is [from, to)
    // --hashes keeps to the range when one is given, and runs to the frame that ends the show
    // otherwise (wherever that falls).
    const bool hashRange = !o.hashesFile.empty() && o.rangeGiven;
    const bool wantsRange = !o.framesDir.empty() || !o.videoFile.empty() || hashRange;
    if (wantsRange && rangeLast < rangeFirst)
        return fail("no frame at " + std::to_string(o.fps) + " fps lies in " + std::to_string(o.from) + " ... " +
                        std::to_string(o.to) + " ms",
                    2);
    if (!o.framesDir.empty()) {
        // The folder, then the frames' names in it (the longest is the last).
        const bool exists = Exists(o.framesDir);
        if (exists ? !IsDir(o.framesDir) || access(o.framesDir.c_str(), W_OK) != 0
                   : !IsDir(Folder(o.framesDir)) || access(Folder(o.framesDir).c_str(), W_OK) != 0)
            return fail("cannot write frames into " + o.framesDir + ": not a writable folder", 2);
        if (!NameFits(FrameFile(o.framesDir, rangeLast), &error)) return fail(error, 2);
        for (int64_t n = rangeFirst; exists && n <= rangeLast; ++n)
            if (!CheckOutputPath(FrameFile(o.framesDir, n), &target, &error)) return fail(error, 2);
    }
    std::string ffmpeg, music;
    if (!o.videoFile.empty()) {
        ffmpeg = FindFfmpeg();
        if (ffmpeg.empty())
            return fail("ffmpeg not found on PATH: install the Debian package ffmpeg (apt-get install ffmpeg)", 2);
        if (!o.noAudio) {
            music = FindMusic(o, programFolder, &error);
            if (music.empty()) return fail(error, 2);
        }
    }
    std::multimap<int64_t, std::string> stills;
    int64_t lastFrame = wantsRange ? rangeLast : -1;
    for (size_t i = 0; i < o.stillTimes.size(); ++i) {
        const int64_t n = FrameAtOrBefore(o.fps, o.stillTimes[i]);
        stills.emplace(n, o.stillFiles[i]);
        lastFrame = std::max(lastFrame, n);
    }
    const bool wholeShowHashes = !o.hashesFile.empty() && !hashRange;
    const int64_t expectedFrames = wholeShowHashes ? FrameAtOrAfter(o.fps, kShowEnd) + 1 : lastFrame + 1;
    if (wholeShowHashes) lastFrame = INT64_MAX;

    // ---- the run ----
    StopSignals signals;
    if (!o.framesDir.empty() && !IsDir(o.framesDir) && mkdir(o.framesDir.c_str(), 0777) != 0)
        return fail("cannot make the folder " + o.framesDir + ": " + std::strerror(errno), 2);
    OutputFile hashes;
    const bool hashesToStdout = o.hashesFile == kStdout;
    if (!o.hashesFile.empty() && !hashesToStdout && !hashes.Open(hashesTarget, &error)) return fail(error, 1);
    std::FILE* hashOut = hashesToStdout ? stdout : hashes.Stream();
    VideoEncoder video;
    if (!o.videoFile.empty()) {
        VideoEncoder::Settings s;
        s.ffmpeg = ffmpeg;
        s.file = videoTarget;
        s.format = VideoFormatOf(o.videoFile);
        s.fps = o.fps;
        MakeVideoShape(o.scale, o.height, o.frameWidth, o.frameHeight, &s.shape, &error);  // parsed: it fits
        s.music = music;
        s.musicStart = o.from / 1000.0;
        s.frames = rangeLast - rangeFirst + 1;
        s.lossless = o.lossless;
        s.crf = o.crf;
        s.preset = o.preset;
        if (!video.Start(s, &error)) return fail(error, 1);
        if (!music.empty()) WarnIfMusicIsShort(ffmpeg, music, s.musicStart, static_cast<double>(s.frames) / o.fps, err);
    }

    PixelBlock block;
    MusicTime = 0;
    FrameSeconds = 0.0;
    SeedRandom(0);  // the window would seed from the clock; the first scene reseeds in any case
    std::string sinkError;
    Progress progress(err, expectedFrames);
    FrameHashBatch batch(kScreenPixels);
    std::pair<int64_t, int32_t> batchTimes[FrameHashBatch::kFrames];
    auto writeHashes = [&] {
        uint64_t h[FrameHashBatch::kFrames];
        const size_t n = batch.Size();
        batch.Hash(h);
        for (size_t i = 0; i < n; ++i) {
            if (std::fprintf(hashOut, "%lld %d %016llx\n", static_cast<long long>(batchTimes[i].first),
                             batchTimes[i].second, static_cast<unsigned long long>(h[i])) < 0) {
                sinkError = "cannot write " + o.hashesFile + ": " + std::strerror(errno);
                return false;
            }
        }
        return true;
    };
    CaptureDriver driver(o.fps, lastFrame, [&](int64_t frame, int32_t t) {
        const uint32_t* pixels = block.Frame();
        for (auto [it, end] = stills.equal_range(frame); it != end; ++it) {
            if (!WritePngFile(it->second, pixels, &sinkError)) return false;
            progress.Message("wrote " + it->second + " (frame " + std::to_string(frame) + ", music time " +
                             std::to_string(t) + " ms)");
        }
        if (!o.hashesFile.empty() && (wholeShowHashes || (frame >= rangeFirst && frame <= rangeLast))) {
            batchTimes[batch.Size()] = {frame, t};
            if (batch.Add(pixels) && !writeHashes()) return false;
        }
        if (frame < rangeFirst || frame > rangeLast) return true;
        if (!o.framesDir.empty() && !WritePngFile(FrameFile(o.framesDir, frame), pixels, &sinkError)) return false;
        if (!o.videoFile.empty() && !video.Write(pixels, &sinkError)) return false;
        return true;
    });
    ShowLoop loop(driver, parts);
    loop.Start();
    progress.Start();
    const auto begin = std::chrono::steady_clock::now();
    while (loop.Step() != ShowLoop::Pass::kEnd) progress.Update(driver.Frame() - 1, MusicTime);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    progress.Finish();
    loop.Stop();

    auto stopped = [&](int signal) {
        video.Abandon();
        return fail(std::string("stopped by ") + StopSignals::Name(signal) + "; no unfinished file is left",
                    128 + signal);
    };
    if (const int signal = StopSignals::Caught()) return stopped(signal);
    if (driver.Failed()) {
        video.Abandon();
        return fail(sinkError, 1);
    }
    if (!o.hashesFile.empty()) {
        if (!writeHashes()) return fail(sinkError, 1);
        if (hashesToStdout ? std::fflush(stdout) != 0 : !hashes.Commit(&error))
            return fail(hashesToStdout ? std::string("cannot write to standard output: ") + std::strerror(errno) : error,
                        1);
        std::fprintf(err, "wrote %s (%lld frames at %d fps)\n",
                     hashesToStdout ? "the hashes to standard output" : o.hashesFile.c_str(),
                     static_cast<long long>(wholeShowHashes ? driver.Frame() : rangeLast - rangeFirst + 1), o.fps);
    }
    if (!o.videoFile.empty()) {
        if (!video.Finish(&error)) {
            if (const int signal = StopSignals::Caught()) return stopped(signal);
            return fail(error, 1);
        }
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
