// The program after the start-up dialog: the window, the scenes, the mode, the music and the
// frame loop, then everything closed again, in that order.
#pragma once
#include <cstdint>

#include "core/sequencer.h"
#include "core/show_driver.h"
#include "platform/display.h"
#include "platform/mode_list.h"
#include "platform/sound.h"

// The sequencer's view of the display and the music.
class PlatformDriver : public ShowDriver {
public:
    PlatformDriver(Display& display, MusicPlayer& music) : display_(display), music_(music) {}
    void InitSound() override { music_.InitLibrary(); }
    void CloseSound() override { music_.CloseLibrary(); }
    int32_t MusicPosition() override { return music_.Position(); }
    int64_t ReadCounter() override { return display_.ReadCounter(); }
    int64_t CounterFrequency() override { return display_.CounterFrequency(); }
    void Present() override;
    void PostQuit() override { display_.PostQuit(); }

private:
    Display& display_;
    MusicPlayer& music_;
};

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

// Runs the show until the quit message; returns the exit code (1 when the window cannot open).
// frameHook, when given, is called after every frame (tests count frames with it).
int RunShow(Display& display, MusicPlayer& music, const PartFactories& parts, const ShowChoice& choice,
            const char* musicPath, void (*frameHook)(void*) = nullptr, void* hookData = nullptr);
