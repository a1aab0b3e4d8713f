// The piece "Harvela": 144 beats per minute in 4/4, D minor, eight sections that follow the
// show's eight scenes, plus a short silent tail.
#pragma once

#include "tools/musicgen/song.h"

namespace musicgen {

// Where beat 0 falls: 40 ms in, which puts the bar lines within 10 ms of the scene changes
// and of the serpent's cues (146.7 s is beat 352 at 146.7067 s).
constexpr int64_t kOffsetSamples = 1920;
// 257 s: the show ends at 253 s; the rest is a tail of silence after the fade.
constexpr int64_t kLengthSamples = 257LL * 48000;

// Builds the whole score.
Song ComposeHarvela();

}  // namespace musicgen
