#include "platform/show_loop.h"

#include <chrono>
#include <thread>

#include "gfx/framebuffer.h"

void PlatformDriver::Present() { display_.Present(Framebuffer, FramebufferWidth, FramebufferHeight); }

int RunShow(Display& display, MusicPlayer& music, const PartFactories& parts, const ShowChoice& choice,
            const char* musicPath, void (*frameHook)(void*), void* hookData) {
    display.SetVSync(choice.vsync);
    if (!display.Create(kCaption)) return 1;

    PlatformDriver driver(display, music);
    Sequencer sequencer(driver, parts);
    // Every scene loads before the mode changes and before the music starts.
    sequencer.Build();
    if (const DisplayMode* mode = choice.modes ? choice.modes->ForDialogResult(choice.dialogResult) : nullptr) {
        // On failure the show stays windowed.
        if (mode->scaled)
            display.EnterScaledFullscreen();
        else
            display.EnterFullscreen(mode->width, mode->height, mode->bits);
    }

    music.Open(musicPath);
    music.Play();
    sequencer.StartClock();

    // One event at most per pass, and a frame every pass; the pass that takes the quit message
    // still draws its frame.
    for (;;) {
        const bool quit = display.HandleOneEvent();
        if (!quit && display.Minimised()) {
            // Nobody sees a minimised window: nothing is drawn, and the pass sleeps instead of
            // spinning. The clock and the music go on and the show still ends on time; ticking
            // the frame clock keeps the first frame after restoring from taking one huge step.
            sequencer.TickFrameClock();
            if (music.Position() >= kShowEnd) display.PostQuit();
            std::this_thread::sleep_for(std::chrono::milliseconds(kMinimisedSleepMs));
            continue;
        }
        sequencer.TickFrameClock();
        sequencer.DrawFrame();
        if (frameHook) frameHook(hookData);
        if (quit) break;
    }

    music.Close();
    display.Close();
    sequencer.Teardown();
    return 0;
}
