#!/usr/bin/env bash
# The two whole-artefact regenerations, too slow for the default ctest run (about 20 s and two
# minutes on one core): the music rendered and encoded again, byte for byte resources/Harvela.ogg,
# with the limiter's headroom and the snare's level measured on that rendering; and every file
# the asset generator writes, the ray-marched pictures too, byte for byte resources/. Uses the
# normal build (build/), configuring it as scripts/test.sh does when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build"
[ -e "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARVELA_TESTS=ON -DHARVELA_BENCH=ON >/dev/null
cmake --build "$build" --target music_regenerate_test asset_regeneration_whole_test -j"$(nproc)" >/dev/null
"$build/bin/music_regenerate_test" --gtest_brief=1
"$build/bin/asset_regeneration_whole_test" --gtest_brief=1
