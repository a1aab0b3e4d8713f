// The start-up dialog: windowed or one of the full-screen modes, and "VSync".
#pragma once
#include <cstdint>

#include "platform/mode_list.h"

// Brings up the dialog toolkit; false when there is no display to show it on.
bool InitDialogToolkit();

// Runs the dialog modally. Returns -1 (do not run), 0 (windowed) or k >= 1 (full screen in
// modes.Mode(k - 1)); *vsync is set from the check box when "Run" is pressed, false otherwise.
int32_t RunStartDialog(const ModeList& modes, bool* vsync);
