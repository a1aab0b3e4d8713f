// The signals that end a capture early: Ctrl-C (SIGINT), termination (SIGTERM), a closed
// terminal (SIGHUP) and a broken pipe sent from outside (SIGPIPE). While a StopSignals lives each
// is caught and remembered instead of ending the program at once, so that the run can stop
// writing, end ffmpeg and remove its temporary files, say why and exit with 128 + the signal.
// A broken pipe that the program's own write raises (ffmpeg gone) is left to that write's
// error, which says what happened to ffmpeg.
#pragma once

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal that asked to stop, or 0.
    static int Caught();
    // "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    static const char* Name(int signal);
};
