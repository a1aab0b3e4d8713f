// The program: the start-up dialog, then the show in a window or full screen.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "parts/parts.h"
#include "core/data_file.h"
#include "platform/dialog.h"
#include "platform/display.h"
#include "platform/show_loop.h"
#include "platform/sound.h"

namespace {
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

int main(int argc, char** argv) {
    // The dialog and the window need an X or Wayland display. Without one SDL would settle for
    // its invisible off-screen driver, so say so and stop before anything starts.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "harvela: no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    // The display connection comes first: the dialog lists its modes.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "harvela: no display to show on (%s)\n", SDL_GetError());
        return 1;
    }
    if (!InitDialogToolkit()) {
        std::fprintf(stderr, "harvela: no display to show the start-up dialog on\n");
        SDL_Quit();
        return 1;
    }
    ModeList modes;
    OfferModes(&modes, SdlDisplayModes());
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) modes.OfferDesktop(desktop.w, desktop.h);
    ShowChoice choice;
    choice.modes = &modes;
    choice.dialogResult = RunStartDialog(modes, &choice.vsync);
    if (choice.dialogResult == -1) {
        SDL_Quit();
        return 0;
    }

    int code = 0;
    bool deviceLeftOpen = false;
    {
        std::unique_ptr<Display> display = CreateSdlDisplay();
        std::unique_ptr<MusicPlayer> music = CreateSdlMusic();
        // The music in the current folder, else beside the program, else in its data folder; when
        // none is there the current folder's name goes on, for the one line saying it is missing.
        const std::string found = FindDataFile(kMusicFile, ProgramFolder(argc > 0 ? argv[0] : nullptr));
        code = RunShow(*display, *music, ShowParts(), choice, found.empty() ? kMusicFile : found.c_str());
        deviceLeftOpen = music->DeviceLeftOpen();
    }
    if (deviceLeftOpen) {
        // SDL_Quit would wait for the sound device again. The window and the display mode are
        // given back; the device goes with the process.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fflush(nullptr);
        std::_Exit(code);
    }
    SDL_Quit();
    return code;
}
