/*
 * Pictures are only counted, and the frame counter and the music position both read the steady
 * clock, so the two advance together.
 */
#include "platform/headless.h"

#include <chrono>

int64_t SteadyCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool HeadlessDisplay::Create(const char*) {
    block_ = std::make_unique<PixelBlock>();
    return true;
}

void HeadlessDisplay::Close() {
    fullscreen_ = false;
    block_.reset();
}

bool HeadlessDisplay::EnterFullscreen(int32_t, int32_t, int32_t) {
    fullscreen_ = true;
    return true;
}

void HeadlessDisplay::Present(const uint32_t*, int32_t, int32_t) { ++presented_; }

// Reading the flag clears it, so several PostQuit calls before this one still give a single true.
bool HeadlessDisplay::HandleOneEvent() {
    const bool quit = quitPosted_;
    quitPosted_ = false;
    return quit;
}

int64_t HeadlessDisplay::ReadCounter() { return SteadyCounter(); }
int64_t HeadlessDisplay::CounterFrequency() { return 1000000000; }

// The frequency must match SteadyCounter's nanoseconds, or Position would run at the wrong speed.
void SilentMusic::Play() { clock_.Start(SteadyCounter(), 1000000000); }
int32_t SilentMusic::Position() { return clock_.Position(SteadyCounter()); }
