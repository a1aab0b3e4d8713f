/*
 * Defines the two shared clock values, zero until first written.
 */
#include "core/clock.h"

int32_t MusicTime = 0;
double FrameSeconds = 0.0;
