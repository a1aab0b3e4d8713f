#!/usr/bin/env bash
# Loudness and true peak of a rendered file with ffmpeg's EBU R128 meter:
#   tools/musicgen/measure.sh resources/Harvela.ogg
set -euo pipefail
ffmpeg -nostats -hide_banner -i "$1" -af ebur128=peak=true -f null - 2>&1 |
  sed -n '/Summary:/,$p' | grep -E 'I:|LRA:|Peak:'
