#!/usr/bin/env bash
# The program with a real audio path: tests/platform/audio_e2e.sh on the normal build, under
# Xvfb with a PulseAudio null sink it starts itself (Debian's pulseaudio, from
# scripts/packages.d/audio.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake --build "$root/build" --target harvela claim_rate -j"$(nproc)" >/dev/null
timeout 300 bash "$root/tests/platform/audio_e2e.sh" "$root/build/bin/harvela" "$root/build/bin/claim_rate" \
  "$root/build/audio-e2e"
