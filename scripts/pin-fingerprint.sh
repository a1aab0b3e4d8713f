#!/usr/bin/env bash
# Pins the whole show's fingerprint again after a change meant to alter the picture: rebuilds
# the capture tool, hashes every frame at 60 frames per second and rewrites
# tests/show/show_fingerprint.gz. Look at the frames the fingerprint test reports first.
#   bash scripts/pin-fingerprint.sh [BUILD_DIR]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)" --target harvela-capture

pinned=$root/tests/show/show_fingerprint.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/harvela-capture" --fps 60 --hashes "$work/hashes"
# -n leaves out the name and time, so the same frames always give the same file.
gzip -9 -n -c "$work/hashes" > "$work/hashes.gz"
if [ -f "$pinned" ]; then
  changed=$(diff <(gzip -dc "$pinned") "$work/hashes" | grep -c '^>' || true)
  echo "$changed of $(wc -l < "$work/hashes") frames changed"
fi
cp "$work/hashes.gz" "$pinned"
echo "pinned $pinned"
