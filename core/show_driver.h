// The show's drivers: what the sequencer needs from the world outside the show (ShowDriver),
// what the show loop needs besides (LoopDriver), and the fixed-rate driver with no window or
// sound (HeadlessDriver) that the capture tool, the tests and the benchmarks run on.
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

// A driver of the show loop (core/show_loop.h): besides the sequencer's needs, what each pass
// of the loop does and what happens around it. What differs from one driver to the next is the
// clock, what becomes of a finished frame and when the show ends.
class LoopDriver : public ShowDriver {
public:
    enum class Pass {
        kFrame,  // the frame clock ticks and a frame is drawn and presented
        kIdle,   // the frame clock ticks and Idle() runs instead of a frame
        kEnd,    // the loop ends, doing nothing more
    };
    // Asked at the start of every pass.
    virtual Pass NextPass() = 0;
    // The scenes are built and the clock starts next (the program changes the mode and starts
    // the music here).
    virtual void Started() {}
    // A pass without a frame.
    virtual void Idle() {}
    // A frame was drawn and presented; scene is the one that drew it (0-based), or -1.
    virtual void Drawn(int scene) { (void)scene; }
    // The last pass is over and the scenes are torn down next.
    virtual void Stopping() {}
};

// A driver without window or sound: a fixed frame rate, frame n at music time n * 1000 / fps
// (rounded to the nearest ms) and FrameSeconds exactly 1 / fps. Present() moves to the next
// frame; the loop ends after the frame that posts the quit.
class HeadlessDriver : public LoopDriver {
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
    Pass NextPass() override { return quit_ ? Pass::kEnd : Pass::kFrame; }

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
