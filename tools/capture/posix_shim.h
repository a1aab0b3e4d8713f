// Force-included into the capture tool's sources in the Windows build: the few POSIX calls the
// tool makes that mingw-w64 lacks, mapped to what the Windows C runtime has.
#pragma once
#include <csignal>
#include <cstdio>
#include <direct.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

// Windows has no broken-pipe signal; asking to ignore it changes nothing.
#ifndef SIGPIPE
#define SIGPIPE 13
#endif

struct sigaction {
    void (*sa_handler)(int);
    int sa_mask;
    int sa_flags;
};

inline int sigemptyset(int* set) {
    *set = 0;
    return 0;
}

inline int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
    struct sigaction previous {};
    previous.sa_handler = SIG_DFL;
    if (sig != SIGPIPE && act) {
        void (*was)(int) = std::signal(sig, act->sa_handler);
        if (was == SIG_ERR) return -1;
        previous.sa_handler = was;
    }
    if (old) *old = previous;
    return 0;
}

// A folder has no mode bits to set on Windows, nor has a file beyond read-only.
inline int mkdir(const char* path, int) { return _mkdir(path); }
inline int fchmod(int, int) { return 0; }
