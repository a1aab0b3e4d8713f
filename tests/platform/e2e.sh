#!/usr/bin/env bash
# The program end to end on a private X server: Xvfb with openbox, the start-up dialog accepted
# with Enter, the show's 512x384 window found by its caption and photographed, Escape, and a
# clean exit within a few seconds. Usage: e2e.sh HARVELA OUTDIR
set -uo pipefail
harvela=$(readlink -f "$1")
out=$2
mkdir -p "$out"
caption='Tordune - Harvela'

for tool in Xvfb openbox xdotool xwininfo xprop import convert timeout; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done

pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  sleep 0.2
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill -9 "${pids[i]}" 2>/dev/null; done
}
trap cleanup EXIT
fail() { echo "e2e: FAIL: $*"; echo "--- harvela stderr:"; cat "$out/harvela.err" 2>/dev/null; exit 1; }

# Xvfb picks a free display number itself and writes it to the pipe.
fifo="$out/displayfd"
rm -f "$fifo"; mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$fifo" >"$out/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 num < "$fifo" || fail "Xvfb did not start"
rm -f "$fifo"
export DISPLAY=":$num"
echo "e2e: Xvfb on $DISPLAY"

openbox --sm-disable >"$out/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# Under the sanitizers memory errors are caught here but leaks are not counted: the desktop
# libraries (fontconfig, the session bus, the OpenGL driver SDL unloads at exit) keep memory for
# the life of the process. The show's own code is leak-checked by its unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exit_wait=5
if nm -D "$harvela" 2>/dev/null | grep -q __asan_init || ldd "$harvela" | grep -q libasan; then exit_wait=15; fi

# Windows of the program that are shown and carry the caption, with their sizes. (xdotool's
# own name search misses windows whose name is UTF-8 only, as SDL sets it, so names are compared here.)
captioned() {
  for id in $(xdotool search --classname '^harvela$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$caption" ] || continue
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'IsViewable' <<<"$info" || continue
    echo "$id $(awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}' <<<"$info")"
  done
}

# Starts the program and waits for its dialog, the first window with the caption. No sound card
# here: SDL's dummy driver stands in. The program runs from its own folder, where the build puts
# the music.
start() {
  (cd "$(dirname "$harvela")" &&
   exec env SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 timeout 120 "$harvela" >"$out/harvela.out" 2>"$out/harvela.err") &
  hpid=$!
  pids+=($hpid)
  dialog=""
  for _ in $(seq 150); do
    kill -0 "$hpid" 2>/dev/null || fail "harvela ended before its dialog appeared"
    dialog=$(captioned | head -n1 | cut -d' ' -f1)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "no start-up dialog"
  echo "e2e: dialog window $dialog"
  timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.3
}

# Waits up to 5 s (more under the sanitizers) for the program to end; it must end with code 0.
ends_cleanly() {
  for _ in $(seq $((exit_wait * 10))); do
    kill -0 "$hpid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$hpid" 2>/dev/null; then fail "still running $exit_wait s after $1"; fi
  echo "e2e: ended $(( $(date +%s%N) / 1000000 - t_key )) ms after $1"
  wait "$hpid"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code after $1"
}

# Escape in the dialog: the program ends at once, with nothing opened.
start
xdotool key Escape
t_key=$(( $(date +%s%N) / 1000000 ))
ends_cleanly "Escape in the dialog"
! grep -q '^harvela:' "$out/harvela.err" || fail "the declined program went on: $(grep '^harvela:' "$out/harvela.err")"
echo "e2e: Escape in the dialog ends the program"

# Enter in the dialog runs the show.
start
xdotool key Return

# The show's window: the caption again, now with a 512x384 client area.
win=""
for _ in $(seq 150); do
  kill -0 "$hpid" 2>/dev/null || fail "harvela ended before its window appeared"
  win=$(captioned | awk -v d="$dialog" '$1 != d && $2 == "512x384" {print $1; exit}')
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || fail "no 512x384 window captioned '$caption'"
echo "e2e: show window $win, 512x384"

sleep 1.5  # a few frames of the show
import -window root "$out/screen.png" || fail "no screenshot"
[ -s "$out/screen.png" ] || fail "empty screenshot"
echo "e2e: screenshot in $out/screen.png"

# F: the screen has no 512x384 mode, so full screen keeps the desktop's own and scales the
# picture to its height, here exactly twice: its 300 lit rows (42 ... 341) from y = 84.
timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key f
sleep 1.5
import -window root "$out/scaled.png" || fail "no screenshot of the scaled full screen"
box=$(convert "$out/scaled.png" -threshold 0 -format '%@' info:)
[ "$box" = "1024x600+0+84" ] || fail "F: the picture's lit area is $box, expected 1024x600+0+84 (twice its size)"
echo "e2e: F scales the picture to the screen's height"
xdotool key f
sleep 0.5

timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.2
xdotool key Escape
t_key=$(( $(date +%s%N) / 1000000 ))
ends_cleanly "Escape in the show"
echo "e2e: clean exit after Escape"
