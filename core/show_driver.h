// What the sequencer needs from the world outside the show: the music position, the
// performance counter, the sound library's start and end, presentation and the quit message.
// The window-and-music program and the headless driver both implement it.
#pragma once
#include <cstdint>

class ShowDriver {
public:
    virtual ~ShowDriver() = default;
    // Brings up sound output, falling back once to no output.
    virtual void InitSound() = 0;
    // Closes the sound library at the end of the show.
    virtual void CloseSound() = 0;
    // The music's playback position in whole ms.
    virtual int32_t MusicPosition() = 0;
    // The performance counter and its ticks per second.
    virtual int64_t ReadCounter() = 0;
    virtual int64_t CounterFrequency() = 0;
    // Shows the Framebuffer.
    virtual void Present() = 0;
    // Asks the main loop to end after this pass.
    virtual void PostQuit() = 0;
};

// A driver without window or sound: a fixed frame rate, frame n at music time n * 1000 / fps
// (rounded to the nearest ms) and FrameSeconds exactly 1 / fps. Present() moves to the next frame.
class HeadlessDriver : public ShowDriver {
public:
    explicit HeadlessDriver(int32_t fps) : fps_(fps) {}
    void InitSound() override {}
    void CloseSound() override {}
    int32_t MusicPosition() override { return TimeOfFrame(frame_); }
    // The counter counts frame periods: the first reading (the clock's start) is 0 and the
    // tick of frame n reads n + 1, so every frame, the first included, lasts one period.
    int64_t ReadCounter() override {
        if (!clockStarted_) {
            clockStarted_ = true;
            return 0;
        }
        return frame_ + 1;
    }
    int64_t CounterFrequency() override { return fps_; }
    void Present() override { ++frame_; }
    void PostQuit() override { quit_ = true; }

    int64_t Frame() const { return frame_; }
    bool QuitPosted() const { return quit_; }
    int32_t Fps() const { return fps_; }
    int32_t TimeOfFrame(int64_t n) const {
        return static_cast<int32_t>((n * 2000 + fps_) / (2 * static_cast<int64_t>(fps_)));
    }

private:
    int32_t fps_;
    int64_t frame_ = 0;
    bool quit_ = false;
    bool clockStarted_ = false;
};
