// The program after the start-up dialog: the window, the scenes, the mode, the music and the
// frame loop, then everything closed again, in that order.
#pragma once
#include <cstdint>

#include "core/sequencer.h"
#include "core/show_driver.h"
#include "platform/display.h"
#include "platform/mode_list.h"
#include "platform/sound.h"

// What the viewer chose in the start-up dialog.
struct ShowChoice {
    int32_t dialogResult = 0;         // 0 windowed, k >= 1 full screen in modes->Mode(k - 1)
    bool vsync = false;
    const ModeList* modes = nullptr;
};

inline constexpr const char* kCaption = "Tordune - Harvela";
inline constexpr const char* kMusicFile = "Harvela.ogg";
// How long a pass sleeps while the window is minimised: short enough to notice a restore or
// a close at once, long enough to cost next to nothing.
inline constexpr int kMinimisedSleepMs = 10;

// The show loop's driver in the program: the display's counter, the music's position, one
// event at most per pass and a frame every pass (the pass that takes the quit message still
// draws its frame), nothing drawn while the window is minimised. The mode and the music start
// once the scenes are built; the music and the display close before the scenes are torn down.
class PlatformDriver : public LoopDriver {
public:
    // musicPath nullptr: the host opens and starts the music itself.
    PlatformDriver(Display& display, MusicPlayer& music, const ShowChoice& choice = {}, const char* musicPath = nullptr,
                   void (*frameHook)(void*) = nullptr, void* hookData = nullptr)
        : display_(display), music_(music), choice_(choice), musicPath_(musicPath), frameHook_(frameHook),
          hookData_(hookData) {}
    void InitSound() override { music_.InitLibrary(); }
    void CloseSound() override { music_.CloseLibrary(); }
    int32_t MusicPosition() override { return music_.Position(); }
    int64_t ReadCounter() override { return display_.ReadCounter(); }
    int64_t CounterFrequency() override { return display_.CounterFrequency(); }
    void Present() override;
    void PostQuit() override { display_.PostQuit(); }

    Pass NextPass() override;
    void Started() override;
    void Idle() override;
    void Drawn(int) override {
        if (frameHook_) frameHook_(hookData_);
    }
    void Stopping() override;

private:
    Display& display_;
    MusicPlayer& music_;
    ShowChoice choice_;
    const char* musicPath_;
    void (*frameHook_)(void*);
    void* hookData_;
    bool quitTaken_ = false;  // this pass took the quit message: the next one ends the loop
};

// Runs the show until the quit message; returns the exit code (1 when the window cannot open).
// frameHook, when given, is called after every frame (tests count frames with it).
int RunShow(Display& display, MusicPlayer& music, const PartFactories& parts, const ShowChoice& choice,
            const char* musicPath, void (*frameHook)(void*) = nullptr, void* hookData = nullptr);
