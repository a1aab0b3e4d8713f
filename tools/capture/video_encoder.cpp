#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/framebuffer.h"
#include "tools/capture/output_file.h"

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
        return false;
    }
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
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
        const ssize_t n = write(pipe_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = "ffmpeg stopped taking frames (see its message above)";
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool VideoEncoder::Finish(std::string* error) {
    close(pipe_);
    pipe_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::remove(temp_.c_str());
        *error = "ffmpeg failed (exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return RenameInto(temp_, final_, error);
}

void VideoEncoder::Abandon() {
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        std::remove(temp_.c_str());
    }
}
