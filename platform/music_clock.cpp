/*
 * Turns performance-counter readings into a music position in milliseconds. HeardClock works from
 * the last audio callback and FallbackClock from the counter given to Start; both convert through
 * Micros and cap the result at the int32_t maximum. Each keeps its previous answer in last_ and
 * returns the larger one, so readings do not step back unless Start sets a new origin.
 */
#include "platform/music_clock.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kMaxMs = std::numeric_limits<int32_t>::max();

// ticks / frequency in microseconds, without overflow for any realistic run (ticks < 2^63 / 10^6).
int64_t Micros(int64_t ticks, int64_t frequency) {
    // Whole seconds and the remainder are scaled separately to keep the products small: 66150
    // ticks at 44100 give 1000000 + 500000.
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}
}  // namespace

HeardClock::HeardClock(int32_t rate, int32_t bufferFrames, int64_t counterFrequency)
    : rate_(std::max(rate, 1)), bufferFrames_(std::max(bufferFrames, 0)),
      frequency_(std::max<int64_t>(counterFrequency, 1)) {}

int32_t HeardClock::Position(const CallbackRecord& last, int64_t counterNow) {
    if (!last.called) return last_;
    const int64_t playedFrames = last.framesHanded - bufferFrames_;
    const int64_t bufferTicks = bufferFrames_ * frequency_ / rate_;
    // At 48000 Hz with a 4800-frame buffer and 9600 frames handed over, the position runs from 100
    // ms to 200 ms, then waits for the next callback.
    const int64_t sinceCall = std::clamp<int64_t>(counterNow - last.counter, 0, bufferTicks);
    const int64_t micros = Micros(playedFrames, rate_) + Micros(sinceCall, frequency_);
    const int64_t ms = std::clamp<int64_t>(micros >= 0 ? micros / 1000 : 0, 0, kMaxMs);
    last_ = std::max(last_, static_cast<int32_t>(ms));
    return last_;
}

void FallbackClock::Start(int64_t counter, int64_t counterFrequency, int32_t fromMs) {
    start_ = counter;
    frequency_ = std::max<int64_t>(counterFrequency, 1);
    started_ = true;
    from_ = std::max(fromMs, 0);
    last_ = from_;
}

int32_t FallbackClock::Position(int64_t counterNow) {
    if (!started_) return last_;
    const int64_t elapsed = Micros(std::max<int64_t>(counterNow - start_, 0), frequency_) / 1000;
    const int64_t ms = std::clamp<int64_t>(from_ + elapsed, 0, kMaxMs);
    last_ = std::max(last_, static_cast<int32_t>(ms));
    return last_;
}
