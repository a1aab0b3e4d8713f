#!/usr/bin/env bash
# The program end to end on a private X server: Xvfb with openbox, the start-up dialog accepted
# with Enter, the show's 512x384 window found by its caption and photographed, Escape, and a
# clean exit within a few seconds. Usage: e2e.sh HARVELA OUTDIR
set -uo pipefail
harvela=$(readlink -f "$1")
out=$2
mkdir -p "$out"
. "$(dirname "$0")/x_session.sh"

# Escape in the dialog: the program ends at once, with nothing opened.
start
xdotool key Escape
t_key=$(now_ms)
ends_cleanly "Escape in the dialog"
! grep -q '^harvela:' "$out/harvela.err" || fail "the declined program went on: $(grep '^harvela:' "$out/harvela.err")"
echo "e2e: Escape in the dialog ends the program"

# Enter in the dialog runs the show.
start
run_show

sleep 1.5  # a few frames of the show
import -window root "$out/screen.png" || fail "no screenshot"
[ -s "$out/screen.png" ] || fail "empty screenshot"
echo "e2e: screenshot in $out/screen.png"

timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.2
# x2 would leave the 1024x768 screen (768 rows and the title bar): key 2 keeps the window's size.
xdotool key 2
sleep 0.7
size=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$size" = 512x384 ] || fail "key 2 made the window $size on a 1024x768 screen"
echo "e2e: key 2 leaves the window at 512x384 where x2 does not fit"
# F: the screen has no 512x384 mode, so full screen keeps the desktop's own and scales the
# picture to its height, here exactly twice: its 300 lit rows (42 ... 341) from y = 84.
xdotool key f
sleep 1.5
import -window root "$out/scaled.png" || fail "no screenshot of the scaled full screen"
box=$(convert "$out/scaled.png" -threshold 0 -format '%@' info:)
[ "$box" = "1024x600+0+84" ] || fail "F: the picture's lit area is $box, expected 1024x600+0+84 (twice its size)"
echo "e2e: F scales the picture to the screen's height"
xdotool key f
sleep 0.5
press_escape
ends_cleanly "Escape in the show"
echo "e2e: clean exit after Escape"
