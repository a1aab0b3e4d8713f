#!/usr/bin/env bash
# Installs what is missing, builds, and plays the show (needs a display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELA_TESTS=OFF -DHARVELA_BENCH=OFF
cmake --build build -j"$(nproc)" --target harvela
cd build/bin && exec ./harvela
