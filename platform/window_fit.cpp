/*
 * Judges one window scale against the screen's room.
 */
#include "platform/window_fit.h"

bool WindowScaleFits(int32_t k, int32_t width, int32_t height, const ScreenRoom& room) {
    if (k == 1) return true;
    if (k < 1 || k > kLargestWindowScale) return false;
    // One unknown side waives the check of both.
    if (room.usableWidth <= 0 || room.usableHeight <= 0) return true;
    // An exact fit passes: 2 * 512 + 16 within 1040.
    return k * width + room.frameWidth <= room.usableWidth && k * height + room.frameHeight <= room.usableHeight;
}
