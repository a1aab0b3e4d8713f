// Progress of a capture on stderr: a live bar on a terminal, otherwise one plain line every
// few seconds.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class Progress {
public:
    Progress(std::FILE* out, int64_t totalFrames);
    // Starts the clock of the speed and time-left figures (after the scenes are set up).
    void Start() { start_ = last_ = Clock::now(); }
    // After frame `frame` (0-based) at music time musicMs is done.
    void Update(int64_t frame, int32_t musicMs);
    // Prints one line of its own; on a terminal the bar is cleared first and redrawn later.
    void Message(const std::string& line);
    // Ends the live bar's line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* out_;
    int64_t total_;
    bool live_;
    Clock::time_point start_, last_;
    bool drawn_ = false;
};
