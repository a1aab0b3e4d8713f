// A display and a music player with no window and no sound, for running the program's loop
// where there is neither: the picture goes nowhere and the music position is a clock.
#pragma once
#include <memory>

#include "gfx/framebuffer.h"
#include "platform/display.h"
#include "platform/music_clock.h"
#include "platform/sound.h"

class HeadlessDisplay : public Display {
public:
    bool Create(const char* caption) override;
    void Close() override;
    bool EnterFullscreen(int32_t width, int32_t height, int32_t bits) override;
    bool EnterScaledFullscreen() override { return fullscreen_ = scaled_ = true; }
    void LeaveFullscreen() override { fullscreen_ = scaled_ = false; }
    bool Fullscreen() const override { return fullscreen_; }
    void SetVSync(bool on) override { vsync_ = on; }
    void Present(const uint32_t* pixels, int32_t width, int32_t height) override;
    bool HandleOneEvent() override;
    void PostQuit() override { quitPosted_ = true; }
    int64_t ReadCounter() override;
    int64_t CounterFrequency() override;

    int64_t Presented() const { return presented_; }
    bool VSync() const { return vsync_; }
    bool Scaled() const { return scaled_; }
    bool Created() const { return block_ != nullptr; }

private:
    std::unique_ptr<PixelBlock> block_;
    bool fullscreen_ = false, scaled_ = false, vsync_ = false, quitPosted_ = false;
    int64_t presented_ = 0;
};

class SilentMusic : public MusicPlayer {
public:
    void InitLibrary() override {}
    void CloseLibrary() override {}
    void Open(const char*) override {}
    void Play() override;
    int32_t Position() override;
    void Close() override {}

private:
    FallbackClock clock_;
};

// Steady-clock nanoseconds, the counter of the headless pieces.
int64_t SteadyCounter();
