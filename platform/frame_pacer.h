// Pictures the display cannot show are not worth a core: at most one per refresh, the time
// between spent asleep. Every backend's window paces its pictures with this.
#pragma once
#include <cstdint>

// The refresh rate assumed when the display does not tell its own.
inline constexpr int kDefaultRefreshHz = 60;

class FramePacer {
public:
    // How long to sleep, in counter ticks, before the picture about to be shown at counter
    // reading now. hz is the display's refresh rate (<= 1: unknown, 60 assumed). With vsync
    // presenting waits for the display already; the pace then sits a tenth above the refresh,
    // only for drivers that ignore the wait, and never holds a picture back otherwise.
    int64_t SleepBefore(int64_t now, int64_t frequency, int hz, bool vsync);

private:
    int64_t due_ = 0;  // counter reading before which the next picture is not shown
};
