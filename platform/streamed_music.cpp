/*
 * Settles whether a device or the clock gives the position, by polling: Play, Settled and a
 * backend's Position each retry until one is running.
 */
#include "platform/streamed_music.h"

#include <cstdio>

void StreamedMusic::Play() {
    playAsked_ = true;
    TryStart();
}

bool StreamedMusic::Settled() {
    TryStart();
    return DeviceOpen() || onClock_;
}

void StreamedMusic::TryStart() {
    // Once either runs, later polls must not open a second device or restart the time.
    if (!playAsked_ || DeviceOpen() || onClock_) return;
    // Asked before the stream's state, so a missing output is not reported as "no music".
    const std::string none = NoOutput();
    if (!none.empty()) {
        StartClock(0, none);
        return;
    }
    switch (stream_.GetState()) {
        case MusicStream::State::Opening: return;  // the position stays 0 until the outcome is known
        case MusicStream::State::Open: OpenDevice(); return;
        case MusicStream::State::Refused: StartClock(0, stream_.Why()); return;
        case MusicStream::State::Closed: StartClock(0, "no music"); return;
    }
}

void StreamedMusic::StartClock(int32_t fromMs, const std::string& why) {
    std::fprintf(stderr, "harvela: %s; the show runs on the clock\n", why.c_str());
    // A device lost at 5000 ms passes 5000 here, so the position carries on instead of restarting
    // at 0.
    fallback_.Start(counter_(), frequency_(), fromMs);
    onClock_ = true;
}
