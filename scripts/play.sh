#!/usr/bin/env bash
# Installs what building and playing need (only that: scripts/packages.d/play.txt), builds the
# program, and plays the show (needs a display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELA_TESTS=OFF -DHARVELA_BENCH=OFF
cmake --build build -j"$(nproc)" --target harvela
# The program finds its music beside itself in build/bin, from whatever folder it starts in.
exec build/bin/harvela
