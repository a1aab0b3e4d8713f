#!/usr/bin/env bash
# The Windows build: cross-built (scripts/build-win32.sh, which installs what it needs and
# builds its libraries once), packed, and tested under Wine (tests/win32/wine_tests.sh);
# HARVELA_WINE_TESTS=0 leaves out the Wine run.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
start=$(date +%s)
timeout 3600 bash "$root/scripts/package-win32.sh" || { echo "win32: FAILED: the Windows build or its package"; exit 1; }
echo "win32: built and packed in $(( $(date +%s) - start )) s"
if [ "${HARVELA_WINE_TESTS:-1}" = 0 ]; then
  echo "win32: tests under Wine skipped (HARVELA_WINE_TESTS=0)"
  exit 0
fi
timeout 1800 bash "$root/tests/win32/wine_tests.sh" "$root/build-win32" || exit 1
echo "win32: all done in $(( $(date +%s) - start )) s"
