#!/usr/bin/env bash
# Builds the show for the browser: the WebAssembly module in build-web/ (configured with its tests,
# which scripts/tests.d/60-web.sh builds), the static site build-web/site/ (page, script, module,
# Harvela.ogg) and build-web/Harvela-web.zip of it.
# Installs what is missing (as root), and builds libjpeg-turbo for WebAssembly from Debian's
# source package into a prefix outside the tree, once; later runs reuse it.
#   HARVELA_WEB_PREFIX  where the library goes (default /opt/harvela-web)
#   HARVELA_WEB_BUILD   the build directory (default build-web)
#   HARVELA_MUSIC       the music to put beside the page (default resources/Harvela.ogg)
# Watch it: python3 -m http.server -d build-web/site, then open the address it prints.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${HARVELA_WEB_PREFIX:-/opt/harvela-web}
build=${HARVELA_WEB_BUILD:-$root/build-web}
music=${HARVELA_MUSIC:-$root/resources/Harvela.ogg}
jobs=${HARVELA_JOBS:-$(nproc)}
. "$root/scripts/debian-packages.sh"
say() { echo "build-web: $*"; }
fail() { echo "build-web: FAILED: $*" >&2; exit 1; }

# Emscripten (clang, lld, binaryen and its system libraries), dpkg-dev for the source package,
# zip for the package.
packages=(emscripten dpkg-dev zip)
need_packages build-web "${packages[@]}"
# emcc's JavaScript optimiser needs Debian's acorn, which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs
# emcmake would run configure checks under node with a flag node 20 refuses; node's own fetch
# cannot load a .wasm from a file.
emulator="$(command -v node);--no-experimental-fetch"

# libjpeg-turbo, plain C (its SIMD code is for real processors), built once.
build_jpeg() {
  local jpeg
  jpeg=$(find "$1" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)
  emcmake cmake -S "$jpeg" -B "$1/b-jpeg" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF >"$1/b-jpeg.log" 2>&1 &&
    cmake --build "$1/b-jpeg" -j"$jobs" >>"$1/b-jpeg.log" 2>&1 &&
    cmake --install "$1/b-jpeg" >>"$1/b-jpeg.log" 2>&1 || fail "building libjpeg-turbo (see $1/b-jpeg.log)"
}
libraries_once "$prefix" build_jpeg libjpeg-turbo

configure_tree "$build" env PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$root" -B "$build" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DHARVELA_TESTS=ON -DHARVELA_BENCH=OFF
cmake --build "$build" -j"$jobs" --target harvela-web || fail "build"

# The site: the page, its script, the module and the music beside them.
site=$build/site
rm -rf "$site" && mkdir -p "$site"
cp "$root"/platform/web/index.html "$root"/platform/web/harvela.js "$build"/bin/harvela-web.js \
   "$build"/bin/harvela-web.wasm "$site"/
if [ -f "$music" ]; then
  cp "$music" "$site/Harvela.ogg"
else
  say "no music at $music: the page will run on its clock"
fi
rm -f "$build/Harvela-web.zip"
(cd "$site" && zip -q -r "$build/Harvela-web.zip" .)
say "done: $site ($(du -k "$build/bin/harvela-web.wasm" | cut -f1) KiB of WebAssembly) and $build/Harvela-web.zip"
