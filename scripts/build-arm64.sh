#!/usr/bin/env bash
# Builds the headless show for 64-bit ARM Linux: harvela-capture and the unit tests of core, gfx
# and engine in build-arm64/, cross-compiled with Debian's aarch64 compilers against the arm64
# -dev packages (multiarch). Installs what is missing (as root); qemu-aarch64 runs the results.
#   HARVELA_ARM64_BUILD   the build directory (default build-arm64)
# On a Raspberry Pi (or any arm64 Debian) build natively instead, like on x86-64:
#   bash scripts/install-deps.sh && cmake -S . -B build && cmake --build build -j4
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HARVELA_ARM64_BUILD:-$root/build-arm64}
jobs=${HARVELA_JOBS:-$(nproc)}
. "$root/scripts/debian-packages.sh"
say() { echo "build-arm64: $*"; }
fail() { echo "build-arm64: FAILED: $*" >&2; exit 1; }

# The cross compiler, qemu to run its programs, GoogleTest's sources, and the target's libraries:
# libjpeg for the pictures, libpng for the capture tool, vorbisfile for the shared music stream,
# MPFR for the trigonometry tests' references. libc6:arm64 puts the loader where qemu looks.
packages=(g++-aarch64-linux-gnu qemu-user googletest libc6:arm64 libjpeg62-turbo-dev:arm64
          libpng-dev:arm64 libvorbis-dev:arm64 libogg-dev:arm64 libmpfr-dev:arm64)
need_packages build-arm64 "${packages[@]}"

configure_tree "$build" cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELA_TESTS=ON -DHARVELA_BENCH=OFF
cmake --build "$build" -j"$jobs" || fail "build"
say "done: $build/bin/harvela-capture"
