// The music position in whole ms: what the listener has actually heard, worked out from what the
// audio callback last reported, or a plain clock from the moment play was asked when there is
// no output or no music.
#pragma once
#include <cstdint>

// What the audio callback records each time the device asks for data.
struct CallbackRecord {
    int64_t framesHanded = 0;  // music frames handed to the device so far (this call's included)
    int64_t counter = 0;       // performance counter at that call
    bool called = false;       // false until the device first asks
};

// Heard position = (frames handed - frames the device buffer still holds) / rate
//                  + time since that call (at most one buffer: a stalled device holds the clock).
// Rounded down to ms, never below 0 and never below the last reading.
class HeardClock {
public:
    HeardClock(int32_t rate, int32_t bufferFrames, int64_t counterFrequency);
    int32_t Position(const CallbackRecord& last, int64_t counterNow);

private:
    int64_t rate_, bufferFrames_, frequency_;
    int32_t last_ = 0;
};

// The position when nothing plays: ms since Start (plus where it started), from the counter.
class FallbackClock {
public:
    void Start(int64_t counter, int64_t counterFrequency, int32_t fromMs = 0);
    int32_t Position(int64_t counterNow);

private:
    int64_t start_ = 0, frequency_ = 1;
    bool started_ = false;
    int32_t from_ = 0, last_ = 0;
};
