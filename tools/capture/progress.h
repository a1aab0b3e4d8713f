// Progress of a capture on stderr: a live bar on a terminal, otherwise one plain line every
// few seconds.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

class Progress {
public:
    Progress(std::FILE* out, int64_t totalFrames);
    // After frame `frame` (0-based) at music time musicMs is done.
    void Update(int64_t frame, int32_t musicMs);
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
