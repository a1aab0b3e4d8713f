#!/usr/bin/env bash
# The Windows build: cross-built (scripts/build-win32.sh, which installs what it needs and
# builds its libraries once), packed, then tested under Wine (tests/win32/wine_tests.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
start=$(date +%s)
timeout 3600 bash "$root/scripts/package-win32.sh" || { echo "win32: FAILED: the Windows build or its package"; exit 1; }
echo "win32: built and packed in $(( $(date +%s) - start )) s"
timeout 1800 bash "$root/tests/win32/wine_tests.sh" "$root/build-win32" || exit 1
echo "win32: all done in $(( $(date +%s) - start )) s"
