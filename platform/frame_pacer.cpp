#include "platform/frame_pacer.h"

int64_t FramePacer::SleepBefore(int64_t now, int64_t frequency, int hz, bool vsync) {
    if (hz <= 1) hz = kDefaultRefreshHz;
    const int64_t period = vsync ? frequency * 10 / (int64_t{hz} * 11) : frequency / hz;
    if (now < due_) {
        const int64_t sleep = due_ - now;
        due_ += period;
        return sleep;
    }
    // On time or late (a slow frame): the next one is due a period from now, not sooner.
    due_ = now + period;
    return 0;
}
