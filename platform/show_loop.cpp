#include "platform/show_loop.h"

#include <chrono>
#include <thread>

#include "core/show_loop.h"
#include "gfx/framebuffer.h"

void PlatformDriver::Present() { display_.Present(Framebuffer, FramebufferWidth, FramebufferHeight); }

void PlatformDriver::Started() {
    // Every scene loads before the mode changes and before the music starts.
    if (const DisplayMode* mode = choice_.modes ? choice_.modes->ForDialogResult(choice_.dialogResult) : nullptr) {
        // On failure the show stays windowed.
        if (mode->scaled)
            display_.EnterScaledFullscreen();
        else
            display_.EnterFullscreen(mode->width, mode->height, mode->bits);
    }
    if (!musicPath_) return;
    music_.Open(musicPath_);
    music_.Play();
}

LoopDriver::Pass PlatformDriver::NextPass() {
    if (quitTaken_) return Pass::kEnd;
    quitTaken_ = display_.HandleOneEvent();
    // Nobody sees a minimised window: nothing is drawn, and the pass sleeps instead of spinning.
    if (!quitTaken_ && display_.Minimised()) return Pass::kIdle;
    return Pass::kFrame;
}

void PlatformDriver::Idle() {
    // The clock and the music go on while minimised, and the show still ends on time.
    if (music_.Position() >= kShowEnd) display_.PostQuit();
    std::this_thread::sleep_for(std::chrono::milliseconds(kMinimisedSleepMs));
}

void PlatformDriver::Stopping() {
    music_.Close();
    display_.Close();
}

int RunShow(Display& display, MusicPlayer& music, const PartFactories& parts, const ShowChoice& choice,
            const char* musicPath, void (*frameHook)(void*), void* hookData) {
    display.SetVSync(choice.vsync);
    if (!display.Create(kCaption)) return 1;
    PlatformDriver driver(display, music, choice, musicPath, frameHook, hookData);
    ShowLoop(driver, parts).Run();
    return 0;
}
