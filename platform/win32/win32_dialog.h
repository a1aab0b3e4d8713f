// The start-up dialog (resource 9): the display modes DirectDraw enumerates, filtered and
// labelled by the shared mode list, and the "VSync" check box.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include <cstdint>

#include "platform/mode_list.h"

// Runs the dialog modally. Fills *modes while it initialises; returns -1 (do not run), 0
// (windowed) or k >= 1 (full screen in modes->Mode(k - 1)). *vsync is set from the check box
// when "Run" is pressed and left false otherwise.
int32_t RunWin32StartDialog(HINSTANCE instance, IDirectDraw* directDraw, ModeList* modes, bool* vsync);
