#!/usr/bin/env bash
# Installs what is missing, builds the capture tool and runs it with the given options,
# e.g. `bash scripts/capture.sh --video harvela.mp4 --scale 2` (see --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j"$(nproc)" --target harvela-capture
exec "$root/build/bin/harvela-capture" "$@"
