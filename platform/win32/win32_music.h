// The music on Windows: the shared decoder's frames streamed to waveOut, the position being what
// the device reports as played.
#pragma once
#include <memory>

#include "platform/sound.h"

std::unique_ptr<MusicPlayer> CreateWaveOutMusic();
