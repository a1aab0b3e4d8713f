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

# Lit area of a screenshot: WIDTHxHEIGHT+X+Y of what is not black.
lit() { convert "$1" -threshold 0 -format '%@' info: 2>/dev/null; }
# Takes screenshots of window (root: the screen) into file until its lit area is box, for up to
# 10 s; fails with what it saw last.
until_lit() {
  local window=$1 file=$2 box=$3 what=$4 seen=""
  for _ in $(seq 200); do
    import -window "$window" "$file" 2>/dev/null && seen=$(lit "$file")
    [ "$seen" = "$box" ] && return 0
    sleep 0.05
  done
  fail "$what: the lit area is '$seen', expected $box"
}

# Enter in the dialog runs the show: within its first frames its window shows the opening
# scene's 300 lit rows (42 ... 341).
start
run_show
until_lit "$win" "$out/window.png" "512x300+0+42" "the show's window"
import -window root "$out/screen.png" || fail "no screenshot"
[ -s "$out/screen.png" ] || fail "empty screenshot"
echo "e2e: the show's window shows its picture; screenshot in $out/screen.png"

focus "$win"
# x2 would leave the 1024x768 screen (768 rows and the title bar): key 2 keeps the window's size.
# The keys are handled in order, so once F has taken effect key 2 has been handled too, and
# leaving full screen gives back the window's own size.
xdotool key 2
# F: the screen has no 512x384 mode, so full screen keeps the desktop's own and scales the
# picture to its height, here exactly twice: its 300 lit rows (42 ... 341) from y = 84.
xdotool key f
until_lit root "$out/scaled.png" "1024x600+0+84" "F (twice its size)"
echo "e2e: F scales the picture to the screen's height"
xdotool key f
size=""
for _ in $(seq 100); do
  size=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
  [ "$size" = 512x384 ] && break
  sleep 0.05
done
[ "$size" = 512x384 ] || fail "after key 2 and full screen and back the window is $size on a 1024x768 screen"
echo "e2e: key 2 leaves the window at 512x384 where x2 does not fit"
press_escape
ends_cleanly "Escape in the show"
echo "e2e: clean exit after Escape"
