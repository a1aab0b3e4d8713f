// What the players over a sound device share: play may be asked before the stream has opened
// (it opens in the background), so the device opens once it has; with nothing to play on, no
// music or a refused file, the show runs on the clock instead, with one line on stderr saying why.
#pragma once
#include <cstdint>
#include <string>

#include "platform/music_clock.h"
#include "platform/music_stream.h"
#include "platform/sound.h"

class StreamedMusic : public MusicPlayer {
public:
    using Reading = int64_t (*)();
    // The backend's high-resolution counter and its ticks a second.
    StreamedMusic(Reading counter, Reading frequency) : counter_(counter), frequency_(frequency) {}

    void Play() override;
    bool Settled() override;

protected:
    // Once play is asked: the device as soon as the stream is open, the clock if it is refused
    // or there is nothing to play on; nothing until one of the two has happened.
    void TryStart();
    // The position from here on is the clock's, starting at fromMs.
    void StartClock(int32_t fromMs, const std::string& why);
    bool OnClock() const { return onClock_; }
    int32_t ClockPosition() { return fallback_.Position(counter_()); }
    // After Close, nothing starts until play is asked again.
    void ForgetPlay() { playAsked_ = false; }

    MusicStream stream_;

private:
    // Why nothing can be heard (no output, the sound library down), or empty when a device may open.
    virtual std::string NoOutput() const = 0;
    virtual bool DeviceOpen() const = 0;
    // Opens the device for the open stream, or starts the clock saying why it could not.
    virtual void OpenDevice() = 0;

    Reading counter_, frequency_;
    bool playAsked_ = false;
    FallbackClock fallback_;
    bool onClock_ = false;
};
