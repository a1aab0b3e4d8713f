#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "gfx/framebuffer.h"
#include "tools/capture/output_file.h"
#include "tools/capture/stop_signals.h"

extern char** environ;

std::string FindFfmpeg() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t begin = 0;
    while (begin <= dirs.size()) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > begin ? dirs.substr(begin, end - begin) : ".";
        const std::string candidate = dir + "/ffmpeg";
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

namespace {
// How long a write to a full pipe waits before it looks for a stop signal again (one that came
// just before the wait began), and how long ffmpeg gets to end after SIGTERM before SIGKILL.
constexpr int kPollMs = 100;
constexpr int kEndGraceMs = 1000;

// Waits up to ms (for ever when negative) for the child to end; true once it has (or is gone).
bool WaitForExit(pid_t pid, int* status, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t r = waitpid(pid, status, ms < 0 ? 0 : WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (ms >= 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// How ffmpeg ended, for the message: by a signal (it printed nothing then), or its exit status.
std::string HowItEnded(int status) {
    if (WIFSIGNALED(status))
        return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "failed (exit status " + std::to_string(WEXITSTATUS(status)) + "; see its message above)";
    return "ended";
}

}  // namespace

double MediaSeconds(const std::string& ffmpeg, const std::string& file) {
    const std::string ffprobe = Folder(ffmpeg) + "/ffprobe";
    if (access(ffprobe.c_str(), X_OK) != 0) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {ffprobe, "-v", "error", "-show_entries", "format=duration", "-of",
                                     "default=noprint_wrappers=1:nokey=1", "file:" + file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, ffprobe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) != 0) {
        if (n > 0) out.append(buf, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    if (rc != 0 || !WaitForExit(pid, &status, -1) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    char* end = nullptr;
    const double seconds = std::strtod(out.c_str(), &end);
    return end != out.c_str() && seconds >= 0 ? seconds : -1;
}

VideoEncoder::~VideoEncoder() { Abandon(); }

bool VideoEncoder::Start(const Settings& s, std::string* error) {
    final_ = s.file;
    // ffmpeg overwrites (-y) the new empty file made for it, never anything already there.
    const int tempFd = MakeTempBeside(s.file, &temp_, error);
    if (tempFd < 0) return false;
    close(tempFd);
    std::vector<std::string> args = FfmpegArguments(s, "file:" + temp_);

    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        std::remove(temp_.c_str());
        temp_.clear();
        return false;
    }
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    // Our end does not block: a write to a stalled ffmpeg waits in poll, where a stop signal
    // is seen within kPollMs even when it came just before the wait.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, s.ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        pid_ = -1;
        std::remove(temp_.c_str());
        temp_.clear();
        *error = "cannot start " + s.ffmpeg + ": " + std::strerror(rc);
        return false;
    }
    pipe_ = fds[1];
    return true;
}

bool VideoEncoder::Write(const uint32_t* pixels, std::string* error) {
    const char* p = reinterpret_cast<const char*>(pixels);
    size_t left = static_cast<size_t>(kScreenPixels) * 4;
    while (left > 0) {
        if (StopSignals::Caught()) {
            *error = "stopped";
            return false;
        }
        const ssize_t n = write(pipe_, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // ffmpeg is behind (or stalled): wait for room, a signal, or the next look.
            pollfd waitFor{pipe_, POLLOUT, 0};
            poll(&waitFor, 1, kPollMs);
            continue;
        }
        // ffmpeg let go of its input: say how it ended, which it may not have said itself.
        close(pipe_);
        pipe_ = -1;
        int status = 0;
        const bool ended = WaitForExit(pid_, &status, kEndGraceMs);
        *error = "ffmpeg stopped taking frames";
        if (ended) {
            pid_ = -1;
            *error = "ffmpeg " + HowItEnded(status) + " before it had every frame";
        }
        Abandon();
        return false;
    }
    return true;
}

bool VideoEncoder::Finish(std::string* error) {
    close(pipe_);
    pipe_ = -1;
    int status = 0;
    // ffmpeg finishes the file; a stop signal meanwhile abandons it.
    while (!WaitForExit(pid_, &status, kPollMs)) {
        if (StopSignals::Caught()) {
            *error = "stopped";
            Abandon();
            return false;
        }
    }
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "ffmpeg " + HowItEnded(status);
        Abandon();
        return false;
    }
    const std::string temp = temp_;
    temp_.clear();
    return RenameInto(temp, final_, error);
}

void VideoEncoder::Abandon() {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
        // A stopped ffmpeg is woken to take the SIGTERM; one that ignores it is killed.
        kill(pid_, SIGTERM);
        kill(pid_, SIGCONT);
        int status = 0;
        if (!WaitForExit(pid_, &status, kEndGraceMs)) {
            kill(pid_, SIGKILL);
            WaitForExit(pid_, &status, -1);
        }
        pid_ = -1;
    }
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
}
