#include "tools/capture/stop_signals.h"

#include <csignal>
#include <iterator>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t gCaught = 0;

#ifdef _WIN32
// The Windows C runtime knows Ctrl-C and termination only.
constexpr int kSignals[] = {SIGINT, SIGTERM};
void (*gOld[2])(int);

extern "C" void OnStopSignal(int signal) {
    if (!gCaught) gCaught = signal;
}
#else
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
pid_t gSelf = 0;
struct sigaction gOld[4];

extern "C" void OnStopSignal(int signal, siginfo_t* info, void*) {
    // The kernel sends a write's own SIGPIPE as if from the writing process itself.
    if (signal == SIGPIPE && info && info->si_code == SI_USER && info->si_pid == gSelf) return;
    if (!gCaught) gCaught = signal;
}
#endif

}  // namespace

StopSignals::StopSignals() {
    gCaught = 0;
#ifdef _WIN32
    for (size_t i = 0; i < std::size(kSignals); ++i) gOld[i] = std::signal(kSignals[i], OnStopSignal);
#else
    gSelf = getpid();
    struct sigaction sa {};
    sa.sa_sigaction = OnStopSignal;
    sa.sa_flags = SA_SIGINFO;  // no SA_RESTART: a blocked wait or write returns to look
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &gOld[i]);
#endif
}

StopSignals::~StopSignals() {
#ifdef _WIN32
    for (size_t i = 0; i < std::size(kSignals); ++i) std::signal(kSignals[i], gOld[i]);
#else
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gOld[i], nullptr);
#endif
}

int StopSignals::Caught() { return gCaught; }

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
#ifndef _WIN32
        case SIGHUP: return "SIGHUP";
        case SIGPIPE: return "SIGPIPE";
#endif
        default: return "a signal";
    }
}
