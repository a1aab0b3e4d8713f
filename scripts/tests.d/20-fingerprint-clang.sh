#!/usr/bin/env bash
# The whole show's fingerprint once more, from the same sources built by clang in build-clang:
# every frame must come out the same whatever the compiler. What the language leaves to the
# compiler shows here and not in the normal build: the order in which a call's arguments are
# evaluated (two draws of the random generator as the arguments of one call swap between GCC
# and clang), undefined arithmetic the optimisers treat differently, constant folding.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-clang"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHARVELA_TESTS=ON -DHARVELA_BENCH=OFF >/dev/null
cmake --build "$build" --target show_fingerprint_tests -j"$(nproc)" >/dev/null
"$build/bin/show_fingerprint_tests" --gtest_brief=1
