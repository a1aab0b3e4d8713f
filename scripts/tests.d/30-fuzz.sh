#!/usr/bin/env bash
# The fuzz targets, built with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz, each run briefly from its seed corpus (tests/fuzz/corpus). Any crash, sanitizer
# report, leak or broken check stops the run and fails the suite; the input that did it is
# left in build-fuzz/findings. FUZZ_SECONDS sets each target's run (default 45; 0 only builds).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-45}

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHARVELA_FUZZ=ON -DHARVELA_SANITIZE=ON -DHARVELA_TESTS=ON -DHARVELA_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target fuzz_scene fuzz_picture fuzz_music fuzz_music_file -j"$(nproc)"
[ "$seconds" -gt 0 ] || exit 0

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
command -v llvm-symbolizer-14 >/dev/null && export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
mkdir -p "$build/findings"
for target in scene picture music music_file; do
  # New inputs go to a scratch corpus; the committed seeds are only read.
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/findings/$target.log"
  echo "== fuzz_$target for ${seconds} s"
  set +e
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$work" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1
  rc=$?
  set -e
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz_$target found a fault: the input is in $build/findings" >&2
    exit 1
  fi
done
