#!/usr/bin/env bash
# The 64-bit ARM build (scripts/build-arm64.sh, which installs what it needs): its unit tests of
# core, gfx and engine under qemu-aarch64, and every frame of the whole show at 60 fps hashed
# under qemu, equal line for line to the x86-64 build's (build/, made by scripts/test.sh first).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${HARVELA_ARM64_BUILD:-$root/build-arm64}
native=$root/build/bin/harvela-capture
jobs=${HARVELA_JOBS:-$(nproc)}
start=$(date +%s)
fail() { echo "arm64: FAILED: $*"; exit 1; }
[ -x "$native" ] || fail "no x86-64 capture tool at $native (build the tree first)"
timeout 1800 bash "$root/scripts/build-arm64.sh" || fail "the ARM build"
echo "arm64: built in $(( $(date +%s) - start )) s"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The hashes under qemu take about two minutes on one core: they run beside the unit tests.
"$native" --hashes "$out/x86-64.txt" 2>"$out/x86-64.log" || { cat "$out/x86-64.log"; fail "the x86-64 hashes"; }
timeout 1200 qemu-aarch64 "$build/bin/harvela-capture" --hashes "$out/arm64.txt" 2>"$out/arm64.log" &
hashes=$!
(cd "$build" && timeout 1800 ctest -j"$jobs" --output-on-failure) || { kill "$hashes" 2>/dev/null; fail "the unit tests under qemu"; }
wait "$hashes" || { cat "$out/arm64.log"; fail "the hashes under qemu"; }
grep "render speed" "$out/arm64.log"
bash "$root/scripts/compare-hashes.sh" "$out/x86-64.txt" "$out/arm64.txt" "on arm64" || fail "the hashes on arm64"
echo "arm64: all done in $(( $(date +%s) - start )) s"
