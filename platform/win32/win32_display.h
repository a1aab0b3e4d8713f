// The display on Windows: the "PixmillWnd" window whose picture DrawDib stretches to the client
// area, or DirectDraw's exclusive full screen with the picture centred in the primary surface.
#pragma once
#include <windows.h>
#include <ddraw.h>

#include <memory>

#include "platform/display.h"

// directDraw is the object the start-up dialog enumerated with (made once, kept for the run);
// nullptr leaves full screen unavailable.
std::unique_ptr<Display> CreateWin32Display(HINSTANCE instance, IDirectDraw* directDraw);
