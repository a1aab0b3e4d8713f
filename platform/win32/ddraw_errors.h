// The DirectDraw errors the viewer is told about by name when full screen cannot be entered;
// any other code fails silently.
#pragma once
#include <cstdint>

enum class FullscreenStep {
    kCooperativeLevel,  // SetCooperativeLevel(exclusive | full screen)
    kPrimarySurface,    // CreateSurface of the primary surface
};

// The error's exact name ("DDERR_OUTOFMEMORY") when the step reports it by name, else nullptr.
const char* ReportedDirectDrawError(uint32_t code, FullscreenStep step);
