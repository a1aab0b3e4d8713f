#!/usr/bin/env bash
# The Windows build's speed against the Linux build's: the whole show's frame hashes at 60 fps
# (`--hashes`), the 32-bit harvela-capture.exe under Wine against the 64-bit harvela-capture,
# pinned to the same cores, run by turns. Prints every run (wall time, the time inside the program
# from its own "frames/s with writing" line, the load average), then the least, median and most
# of each and the ratios of the least and of the medians, and the same for the time inside the
# program. Each Wine run is a fresh `wine` with no server left running from the one before, so
# Wine's own start and end (its server and the prefix's services) are counted; wall time less
# time inside is what they cost. A shared machine only ever slows a run down: the least is the
# figure for the programs, the median and most show what the machine's other load did.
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

seconds() {  # LOG COMMAND...: runs it in $work, its standard error to LOG; prints its wall time
  local log=$1 start end
  shift
  start=$(date +%s%N)
  (cd "$work" && "$@" >/dev/null 2>"$log" </dev/null) || { echo "hashes ratio: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", (b - a) / 1e9}'
}
inside() {  # LOG: the run's time inside the program, from its closing "render speed" line
  tr -d '\r' <"$1" | sed -n 's/^render speed: .* (\([0-9]*\) frames rendered in .*; \([0-9.]*\) frames\/s with writing)$/\1 \2/p' |
    awk '$2 > 0 {printf "%.2f", $1 / $2; found = 1} END {if (!found) printf "?"}'
}
load() { cut -d' ' -f1 /proc/loadavg; }
stats() {  # VALUES...: "least L, median M, most X"
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "least %.2f, median %.2f, most %.2f", v[1], m, v[NR]}'
}
field() { sed 's/.*'"$1"' \([0-9.]*\).*/\1/'; }  # NAME: the number after NAME in a stats line
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
load_before=$(load)
lw=() ww=() li=() wi=()
for ((i = 1; i <= runs; i++)); do
  l=$(seconds "$work/linux.log" taskset -c "$cores" "$linux" --hashes linux.txt --fps 60) || exit 1
  w=$(seconds "$work/wine.log" taskset -c "$cores" wine "$windows" --hashes wine.txt --fps 60) || exit 1
  stop_server
  lin=$(inside "$work/linux.log") win=$(inside "$work/wine.log")
  echo "run $i: linux $l s ($lin s inside), wine $w s ($win s inside), load average $(load)"
  lw+=("$l") ww+=("$w") li+=("$lin") wi+=("$win")
done
tr -d '\r' <"$work/wine.txt" | cmp -s - "$work/linux.txt" || { echo "hashes ratio: the hashes differ" >&2; exit 1; }
sl=$(stats "${lw[@]}") sw=$(stats "${ww[@]}")
echo "linux wall: $sl s"
echo "wine wall:  $sw s"
echo "ratio of the least $(ratio "$(field least <<<"$sw")" "$(field least <<<"$sl")"), of the medians $(ratio "$(field median <<<"$sw")" "$(field median <<<"$sl")") ($runs runs on cores $cores, hashes equal)"
if [[ " ${li[*]} ${wi[*]} " != *"?"* ]]; then
  sli=$(stats "${li[@]}") swi=$(stats "${wi[@]}")
  echo "inside the programs: linux $sli s; wine $swi s; ratio of the medians $(ratio "$(field median <<<"$swi")" "$(field median <<<"$sli")")"
fi
echo "load average: $load_before before, $(load) after"
