#!/usr/bin/env bash
# The browser build (scripts/build-web.sh, which installs what it needs and builds its library
# once): the unit tests of core, gfx and engine and every frame of the whole show at 60 fps under
# node, the frames equal line for line to the x86-64 build's (build/, made by scripts/test.sh
# first); then the page in Debian's headless Chromium, driven by npm's playwright-core
# (installed once beside the library, offline after).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=${HARVELA_WEB_PREFIX:-/opt/harvela-web}
build=${HARVELA_WEB_BUILD:-$root/build-web}
native=$root/build/bin/harvela-capture
jobs=${HARVELA_JOBS:-$(nproc)}
start=$(date +%s)
fail() { echo "web: FAILED: $*"; exit 1; }
. "$root/scripts/debian-packages.sh"
[ -x "$native" ] || fail "no x86-64 capture tool at $native (build the tree first)"
timeout 1800 bash "$root/scripts/build-web.sh" || fail "the web build"
echo "web: built in $(( $(date +%s) - start )) s"
step=$(date +%s)
NODE_PATH=/usr/share/nodejs cmake --build "$build" -j"$jobs" >"$build/tests-build.log" 2>&1 ||
  { tail -20 "$build/tests-build.log"; fail "building the tests"; }
(cd "$build" && timeout 600 ctest -j"$jobs" --output-on-failure) || fail "the unit tests under node"
echo "web: the unit tests of core, gfx and engine built and run under node in $(( $(date +%s) - step )) s"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
step=$(date +%s)
"$native" --hashes "$out/x86-64.txt" 2>"$out/x86-64.log" || { cat "$out/x86-64.log"; fail "the x86-64 hashes"; }
timeout 600 node --no-experimental-fetch "$build/bin/web_show_hashes.js" "$out/web.txt" || fail "the hashes under node"
bash "$root/scripts/compare-hashes.sh" "$out/x86-64.txt" "$out/web.txt" "under node" || fail "the hashes under node"
echo "web: the hashes under node in $(( $(date +%s) - step )) s"

step=$(date +%s)
need_packages web chromium || fail "installing Chromium"
modules=$prefix/node
if [ ! -e "$modules/.harvela-modules-1" ]; then
  mkdir -p "$modules"
  [ -f "$modules/package.json" ] || echo '{"private": true}' >"$modules/package.json"
  (cd "$modules" && npm install --no-audit --no-fund --save-exact playwright-core@1.66.1 pngjs@7.0.0) ||
    fail "npm install of playwright-core and pngjs"
  touch "$modules/.harvela-modules-1"
fi
HARVELA_CHROMIUM=$(command -v chromium) NODE_PATH=$modules/node_modules timeout 900 \
  node "$root/tests/web/page_test.js" "$build/site" "$native" "$out/x86-64.txt" || fail "the page in Chromium"
echo "web: the page in Chromium in $(( $(date +%s) - step )) s"
echo "web: all done in $(( $(date +%s) - start )) s"
