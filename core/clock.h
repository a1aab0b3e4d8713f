// The show's clock: set once per frame by the sequencer, read by the scenes.
#pragma once
#include <cstdint>

extern int32_t MusicTime;    // music playback position in ms
extern double FrameSeconds;  // duration of the previous frame in seconds (0 before the first tick)
