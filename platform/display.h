// The display: the window that shows the Framebuffer, stretched when windowed or centred in a
// full-screen mode, its events, and the performance counter the frame clock reads.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mode_list.h"

class Display {
public:
    virtual ~Display() = default;

    // Opens the window, its client area the show's 512x384 frame, with the given caption and
    // makes the pixel block (that frame) the drawing target. False when there is nothing to show
    // on (a line on stderr says why).
    virtual bool Create(const char* caption) = 0;
    // Frees the pixel block and leaves full screen.
    virtual void Close() = 0;

    // Full screen in the mode of that size and depth; where the display does not offer it (or
    // setting it fails) the attempt is undone and full screen is the scaled one below. True
    // when full screen is on afterwards.
    virtual bool EnterFullscreen(int32_t width, int32_t height, int32_t bits) = 0;
    // Full screen in the desktop's own mode, the picture scaled to the screen's height at 4:3,
    // centred on black, crisp (see platform/scaled_picture.h).
    virtual bool EnterScaledFullscreen() = 0;
    virtual void LeaveFullscreen() = 0;
    virtual bool Fullscreen() const = 0;
    // Wait for the vertical blank before each picture, windowed or full screen.
    virtual void SetVSync(bool on) = 0;
    // True while the window is minimised or hidden: the show draws nothing then.
    virtual bool Minimised() const { return false; }

    // Shows a width x height picture of 0xXXRRGGBB pixels.
    virtual void Present(const uint32_t* pixels, int32_t width, int32_t height) = 0;

    // Handles at most one waiting event; true when that event was the quit message.
    virtual bool HandleOneEvent() = 0;
    // Queues the quit message (once; later calls change nothing).
    virtual void PostQuit() = 0;

    virtual int64_t ReadCounter() = 0;
    virtual int64_t CounterFrequency() = 0;
};

// The SDL window; SDL's video must be initialised.
std::unique_ptr<Display> CreateSdlDisplay();
// The first display's modes as SDL enumerates them, depth as bits stored per pixel.
std::vector<DisplayMode> SdlDisplayModes();
