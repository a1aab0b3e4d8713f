#!/usr/bin/env bash
# Builds the show for 32-bit Windows: harvela.exe, harvela-capture.exe and the Windows tests in
# build-win32/. Installs what is missing (as root), and cross-builds the libraries Debian has no
# Windows build of (libjpeg-turbo, libogg, libvorbis, libpng) from Debian's source packages into
# a prefix outside the tree, once; later runs reuse it.
#   HARVELA_WIN32_PREFIX  where the cross-built libraries go (default /opt/harvela-win32)
#   HARVELA_WIN32_BUILD   the build directory (default build-win32)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${HARVELA_WIN32_PREFIX:-/opt/harvela-win32}
build=${HARVELA_WIN32_BUILD:-$root/build-win32}
toolchain=$root/cmake/mingw-i686.cmake
jobs=${HARVELA_JOBS:-$(nproc)}
. "$root/scripts/debian-packages.sh"
say() { echo "build-win32: $*"; }
fail() { echo "build-win32: FAILED: $*" >&2; exit 1; }

# The cross compiler, GoogleTest's sources, Wine to run and test the result (32-bit, so i386
# packages), nasm for libjpeg-turbo's SIMD code, the tools of the tests under Wine, zip for the
# package and unzip for its test. Wine keeps its Recommends: they bring the i386 OpenGL, X and
# font libraries it loads.
packages=(g++-mingw-w64-i686 libz-mingw-w64-dev googletest nasm dpkg-dev wine wine32:i386
          xvfb xauth openbox xdotool x11-utils imagemagick zip unzip)
need_packages --with-recommends build-win32 "${packages[@]}"
# The sound server of the Wine tests' music run, without its desktop Recommends.
need_packages build-win32 pulseaudio pulseaudio-utils

# The libraries, built once with the same toolchain file (SSE2, no contraction) as the show.
build_libraries() {
  local src=$1
  one() { find "$src" -maxdepth 1 -type d -name "$1" | head -1; }
  cmake_lib() {  # source dir, build dir, extra options
    local s=$1 b=$2; shift 2
    cmake -S "$s" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DMINGW_PREFIX="$prefix" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$b.log" 2>&1 &&
    cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
      fail "building $(basename "$s") (see $b.log)"
  }
  cmake_lib "$(one 'libjpeg-turbo-*')" "$src/b-jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
  cmake_lib "$(one 'libogg-*')" "$src/b-ogg" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
  cmake_lib "$(one 'libvorbis-*')" "$src/b-vorbis" -DBUILD_SHARED_LIBS=OFF
  cmake_lib "$(one 'libpng1.6-*')" "$src/b-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF
  # libpng's .pc asks for zlib; Debian's Windows zlib comes without one.
  if [ ! -e "$prefix/lib/pkgconfig/zlib.pc" ]; then
    cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=/usr/i686-w64-mingw32
Name: zlib
Description: zlib compression library (Debian's Windows build)
Version: 1.2.13
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
PC
  fi
}
libraries_once "$prefix" build_libraries libjpeg-turbo libogg libvorbis libpng1.6

configure_tree "$build" cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DMINGW_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELA_TESTS=ON -DHARVELA_BENCH=OFF
cmake --build "$build" -j"$jobs" --target harvela harvela-capture win32_platform_tests win32_music_tests window_probe || fail "build"
say "done: $build/bin/harvela.exe"
