#!/usr/bin/env bash
# The Windows build's speed against the Linux build's: the whole show's frame hashes at 60 fps
# (`--hashes`), the 32-bit harvela-capture.exe under Wine against the 64-bit harvela-capture,
# pinned to the same cores, run by turns; prints every run, the least of each and their ratio.
# Each Wine run is a fresh `wine` with no server left running from the one before, so Wine's
# own start (its server and the prefix's services) is counted. The least of several runs is the
# figure to compare: a shared machine only ever slows a run down.
#   bench/win32/hashes_ratio.sh [--runs N] [--cores A,B] LINUX_CAPTURE WINDOWS_CAPTURE.exe
# The Wine prefix is $WINEPREFIX if set, else a fresh one made here (and removed at the end).
set -uo pipefail
runs=5 cores=0,1
while [ $# -gt 2 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: $0 [--runs N] [--cores A,B] LINUX_CAPTURE WINDOWS_CAPTURE.exe" >&2; exit 2; }
linux=$(readlink -f "$1") windows=$(readlink -f "$2")
[ -x "$linux" ] && [ -f "$windows" ] || { echo "hashes ratio: $linux or $windows is missing" >&2; exit 2; }
work=$(mktemp -d /tmp/harvela-ratio.XXXXXX)
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
own_prefix=0
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
  own_prefix=1
  timeout 240 wineboot -i >/dev/null 2>&1 </dev/null || { echo "hashes ratio: wineboot failed" >&2; exit 1; }
fi
stop_server() { timeout 30 wineserver -k >/dev/null 2>&1 </dev/null; timeout 30 wineserver -w >/dev/null 2>&1 </dev/null; }
trap 'stop_server; rm -rf "$work"' EXIT
stop_server

seconds() {  # COMMAND...: runs it in $work, prints its wall time
  local start end
  start=$(date +%s%N)
  (cd "$work" && "$@" >/dev/null 2>&1 </dev/null) || { echo "hashes ratio: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", (b - a) / 1e9}'
}
best_l=1e9 best_w=1e9
for ((i = 1; i <= runs; i++)); do
  l=$(seconds taskset -c "$cores" "$linux" --hashes linux.txt --fps 60) || exit 1
  w=$(seconds taskset -c "$cores" wine "$windows" --hashes wine.txt --fps 60) || exit 1
  stop_server
  echo "run $i: linux $l s, wine $w s"
  best_l=$(awk -v a="$best_l" -v b="$l" 'BEGIN {print (b < a) ? b : a}')
  best_w=$(awk -v a="$best_w" -v b="$w" 'BEGIN {print (b < a) ? b : a}')
done
tr -d '\r' <"$work/wine.txt" | cmp -s - "$work/linux.txt" || { echo "hashes ratio: the hashes differ" >&2; exit 1; }
echo "least of $runs on cores $cores: linux $best_l s, wine $best_w s, ratio $(awk -v a="$best_w" -v b="$best_l" 'BEGIN {printf "%.2f", a / b}') (hashes equal)"
