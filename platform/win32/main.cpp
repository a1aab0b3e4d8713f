// The program on Windows: the DirectDraw object, the start-up dialog, then the show in the window
// or full screen, its music from Harvela.ogg in the current folder or else beside the program.
#include <windows.h>
#include <ddraw.h>

#include <string>

#include "core/data_file.h"
#include "parts/parts.h"
#include "platform/show_loop.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_music.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The dialog lists the display modes through this object, so it comes first. Without it the
    // list offers only the window.
    IDirectDraw* directDraw = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &directDraw, nullptr))) directDraw = nullptr;

    ModeList modes;
    ShowChoice choice;
    choice.modes = &modes;
    choice.dialogResult = RunWin32StartDialog(instance, directDraw, &modes, &choice.vsync);
    if (choice.dialogResult == -1) return 0;

    // The window, the DrawDib context and the DirectDraw object last until the process ends.
    std::unique_ptr<Display> display = CreateWin32Display(instance, directDraw);
    std::unique_ptr<MusicPlayer> music = CreateWaveOutMusic();
    // As on Linux: when the music is nowhere, the current folder's name goes on, for the one
    // line saying it is missing.
    const std::string found = FindDataFile(kMusicFile, ProgramFolder(nullptr));
    return RunShow(*display, *music, ShowParts(), choice, found.empty() ? kMusicFile : found.c_str());
}
