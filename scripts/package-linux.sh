#!/usr/bin/env bash
# Builds the Linux release and packs it (CPack): a .deb for Debian 12 and its derivatives, and a
# .tar.gz that runs from any folder it is unpacked in (its libraries are Debian 12's: the .deb's
# dependencies name them). Installs what building and packing need (as root).
#   HARVELA_PACKAGE_BUILD  the build directory (default build-package); the packages land there
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HARVELA_PACKAGE_BUILD:-$root/build-package}
cd "$root"
bash scripts/install-deps.sh play package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DHARVELA_TESTS=OFF -DHARVELA_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target harvela harvela-capture
rm -f "$build"/harvela*.deb "$build"/harvela*.tar.gz
(cd "$build" && cpack -G "DEB;TGZ" >cpack.log 2>&1) || { tail -20 "$build/cpack.log"; exit 1; }
echo "package-linux: wrote $(ls "$build"/harvela*.deb) and $(ls "$build"/harvela*.tar.gz)"
