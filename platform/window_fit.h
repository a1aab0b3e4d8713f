// Which of the window sizes x1 ... x4 fit on the screen: the window's picture k times the
// framebuffer, plus its frame (title bar and borders), within the screen's usable area (the
// desktop less its panels). x1 is always offered, so that there is a window at all.
#pragma once
#include <cstdint>

struct ScreenRoom {
    int32_t usableWidth = 0, usableHeight = 0;  // the usable area; 0: unknown, so everything fits
    int32_t frameWidth = 0, frameHeight = 0;    // the window's borders left + right, top + bottom
};

inline constexpr int32_t kLargestWindowScale = 4;

// Whether the window at k times width x height fits in room.
bool WindowScaleFits(int32_t k, int32_t width, int32_t height, const ScreenRoom& room);
