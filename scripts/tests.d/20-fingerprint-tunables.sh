#!/usr/bin/env bash
# The whole show's fingerprint once more with glibc told the processor has neither AVX2 nor FMA,
# so its maths routines take their other paths: every frame must come out the same on machines
# without them. Runs the test program of the normal build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA "$root/build/bin/show_fingerprint_tests"
