#!/usr/bin/env bash
# The Windows build under Wine on private X servers: the cross-built platform tests, the whole
# show's frame hashes against the Linux build's, and the program itself: its dialog, the window,
# full screen at 32 and 16 bits in a virtual desktop, the scaled full screen and the keys on a
# wide screen, the music found beside the program and Escape with the sound server stalled,
# Escape, and the show ending by itself.
# Usage: wine_tests.sh [BUILD_DIR]   (default build-win32; the Linux build is build/)
# Any failure ends the script with one line "win32 tests: FAILED: ...".
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(readlink -f "${1:-$root/build-win32}")
bin=$build/bin
linux_capture=${HARVELA_LINUX_CAPTURE:-$root/build/bin/harvela-capture}
caption='Tordune - Harvela'
work=$(mktemp -d /tmp/harvela-wine.XXXXXX)
t0=$(date +%s)

pids=()
say() { echo "win32 tests: [$(( $(date +%s) - t0 )) s] $*"; }
cleanup() {
  for prefix in "$work"/prefix-*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix timeout 20 wineserver -k >/dev/null 2>&1 </dev/null
  done
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  sleep 0.3
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill -9 "${pids[i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "win32 tests: FAILED: $*"
  # What the probe and the program said on stderr, for the failure's context.
  for log in "$work"/probe.err "$work"/*.out; do
    [ -s "$log" ] && { echo "--- ${log##*/} (last lines)"; tail -15 "$log"; }
  done
  exit 1
}

for tool in wine wineboot wineserver Xvfb openbox xdotool xwininfo xprop import convert unzip timeout pulseaudio pactl; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/build-win32.sh installs it)"
done
for exe in harvela.exe harvela-capture.exe win32_platform_tests.exe window_probe.exe Harvela.ogg; do
  [ -e "$bin/$exe" ] || fail "$bin/$exe is missing (build with scripts/build-win32.sh)"
done

# --- helpers -------------------------------------------------------------------------------

# Every xdotool call bounded: --sync waits for ever for a window that never becomes active.
xdotool() { timeout 20 xdotool "$@"; }

# A private X server with openbox; exports DISPLAY. Run in this shell, not a subshell, so that
# cleanup knows the servers' pids.
start_x() {  # NAME SIZE
  local fifo=$work/$1.displayfd num
  mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 "$2"x24 -nolisten tcp 4>"$fifo" >"$work/$1.xvfb.log" 2>&1 </dev/null &
  pids+=($!)
  read -r -t 20 num <"$fifo" || return 1
  DISPLAY=:$num openbox --sm-disable >"$work/$1.openbox.log" 2>&1 </dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    DISPLAY=:$num xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { export DISPLAY=:$num; return 0; }
    sleep 0.1
  done
  return 1
}

# A fresh 32-bit Wine prefix. DirectDraw draws through GDI: Wine's OpenGL renderer needs a GL
# driver, and without one DirectDrawCreate crashes the process. No sound driver: the shows here
# run on the clock whatever sound the machine has (a sound card, a reachable sound server would
# time them, and a stalled one hold them), and no program probes ALSA; the music's own run asks
# for PulseAudio. Wine's own services run with their output detached, so they never hold a pipe
# of whoever runs these tests; the prefix's server stays up (-p) until the end, so each program
# starts in a second, not ten.
make_prefix() {  # NAME
  local p=$work/prefix-$1
  (
    export WINEPREFIX=$p
    timeout 240 wineboot -i >"$work/$1.wineboot.log" 2>&1 </dev/null || exit 1
    timeout 60 wineserver -w >/dev/null 2>&1 </dev/null
    (wineserver -p >/dev/null 2>&1 </dev/null &)
    timeout 60 wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /t REG_SZ /d gdi /f >/dev/null 2>&1 </dev/null &&
    sound_driver ""
  ) || return 1
}

# The prefix's sound driver for the programs started from here on: "" none, or pulse.
sound_driver() {  # NAME
  timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "$1" /f >/dev/null 2>&1 </dev/null
}

# Whether programs of the prefix start on a 1024x768 virtual desktop (the display modes DirectDraw
# can switch to) or straight on the X server (only the screen's own size).
virtual_desktop() {  # on|off
  if [ "$1" = on ]; then
    # A desktop of its own name: the default one already exists, without a virtual screen.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Harvela /f >/dev/null 2>&1 </dev/null &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Harvela /d 1024x768 /f >/dev/null 2>&1 </dev/null
  else
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 </dev/null
    true
  fi
}

probe() { WINEDEBUG=fixme-all timeout 90 wine "$bin/window_probe.exe" "$@" 2>>"$work/probe.err" </dev/null | tr -d '\r'; }

# Starts harvela.exe in its folder (where Harvela.ogg is); sets $show to its pid.
start_show() {  # LOGNAME [TIMEOUT]
  (cd "$app" && exec timeout -k 5 "${2:-120}" wine harvela.exe >"$work/$1.out" 2>&1 </dev/null) &
  show=$!
}

# Waits for the show to end; sets $rc to its exit code (124 when the timeout ended it).
wait_show() {
  wait "$show"
  rc=$?
}

# The X window with the given name; empty when there is none.
window_named() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }

# Enter on the dialog. A keystroke sent while the window is still taking focus can be lost (the
# show then never starts), so Enter goes again until the dialog's X window is gone: at most
# three times, 5 s apart.
accept_dialog() {  # XWINDOW
  local try wait
  for try in 1 2 3; do
    xdotool windowactivate --sync "$1" key Return 2>/dev/null
    for wait in $(seq 10); do
      xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
      sleep 0.5
    done
  done
  fail "the dialog did not close on Enter"
}

# The box of a screenshot's pixels that are not black: WxH+X+Y.
bounds() { convert "$1" -threshold 0 -format '%@' info:; }

# The dialog as the probe describes it: the resource's layout exactly; the list "Windowed mode"
# then only modes of 512 or 640 by 384, 400 or 480 at 16, 24 or 32 bits, and the desktop's own
# size scaled when none is 512x384; 512x384 32bpp preselected when offered and "Windowed mode"
# otherwise; "VSync" checked.
check_dialog() {  # FILE
  cat >"$work/dialog.expected" <<'TXT'
dialog "Tordune - Harvela" client 172x53
caption 1 sysmenu 1 modalframe 1 appwindow 1
control -1 Static "Select resolution (512x384x32bpp recommended)" at 6,6 size 162x8 style 0000
control 1001 ComboBox "" at 6,18 size 114x- style 0003
control 1002 Button "VSync" at 126,18 size 35x10 style 0003
checked 1
control 1 Button "Run" at 6,36 size 114x12 style 0001
control 2 Button "Quit" at 126,36 size 42x12 style 0000
TXT
  grep -v -E '^(item|selected) ' "$1" | diff "$work/dialog.expected" - >"$work/dialog.diff" ||
    { cat "$work/dialog.diff"; fail "the start-up dialog differs from its resource (diff above)"; }
  grep -q '^item 0 "Windowed mode"$' "$1" || fail "the list's first entry is not \"Windowed mode\""
  grep -E '^item [1-9][0-9]* ' "$1" | grep -v -q -E '"(512|640)x(384|400|480) (16|24|32)bpp"$|"Full screen [0-9]+x[0-9]+ \(scaled\)"$' &&
    { cat "$1"; fail "the list offers a mode outside 512 or 640 by 384, 400 or 480 at 16, 24 or 32 bits"; }
  # The desktop's own mode, scaled, exactly when no 512x384 mode is listed.
  if grep -q -E '^item [0-9]+ "512x384 ' "$1"; then
    grep -q '(scaled)"$' "$1" && { cat "$1"; fail "the list offers the scaled desktop beside a 512x384 mode"; }
  else
    grep -q -E '^item [0-9]+ "Full screen [0-9]+x[0-9]+ \(scaled\)"$' "$1" || { cat "$1"; fail "the list has no scaled desktop entry"; }
  fi
  local best
  best=$(awk '$1 == "item" && $3 " " $4 == "\"512x384 32bpp\"" {print $2}' "$1")
  grep -q "^selected ${best:-0}\$" "$1" || { cat "$1"; fail "the preselected entry is not ${best:-0}"; }
}

# --- 1. the platform's unit tests, cross-built ----------------------------------------------

# The X server comes first: Wine's desktop process, started with the prefix, keeps the display
# it found then, and without one no program of the prefix can make a window. Room for the
# window at twice its size.
start_x plain 1600x1200 || fail "Xvfb or openbox did not start"
plain_display=$DISPLAY
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
make_prefix main || fail "the Wine prefix could not be made (see $work/main.wineboot.log)"
export WINEPREFIX=$work/prefix-main
say "Wine prefix ready"
(cd "$build" && timeout 300 ctest --output-on-failure -R '^win32_' >"$work/ctest.log" 2>&1 </dev/null) ||
  { cat "$work/ctest.log"; fail "the cross-built platform tests (ctest in $build)"; }
say "cross-built platform tests passed"

# The capture tool speaks Windows: no --video in its help, a sentence and exit code 2 for
# --video and for names Windows keeps for devices or refuses.
capture() { (cd "$work" && timeout 60 wine "$bin/harvela-capture.exe" "$@" 2>&1 </dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}"); }
help=$(capture --help) || fail "harvela-capture.exe --help failed"
grep -q -- '--hashes' <<<"$help" || fail "harvela-capture.exe --help lists no --hashes: $help"
grep -q -- '--video' <<<"$help" && fail "harvela-capture.exe --help lists --video, which the Windows build cannot do"
while IFS='|' read -r args says; do
  read -r -a argv <<<"$args"  # split at spaces, no file-name patterns
  out=$(capture "${argv[@]}"); rc=$?
  [ "$rc" = 2 ] && grep -q -- "$says" <<<"$out" ||
    fail "harvela-capture.exe $args: expected exit code 2 and '$says', got $rc: $out"
done <<'CASES'
--video show.mp4|videos come from the Linux build
--hashes NUL|NUL is a device on Windows
--at 0 --out con.png|con is a device on Windows
--hashes COM1|COM1 is a device on Windows
--at 0 --out out<3>.png|'<' cannot be part of a file name
--frames a?b|'?' cannot be part of a file name
CASES
say "the capture tool's help and its refusals of --video and Windows device names passed"

# --- 2. the program: dialog, window, Escape ---------------------------------------------------

# The program as packed for Windows when there is a package, else as built.
app=$bin
if [ -e "$build/Harvela-win32.zip" ]; then
  (cd "$work" && unzip -q "$build/Harvela-win32.zip") || fail "the package does not unpack"
  app=$work/Harvela
  for f in harvela.exe Harvela.ogg README.txt; do [ -s "$app/$f" ] || fail "the package has no $f"; done
fi

virtual_desktop off
start_show windowed
probe dialog 60 "Z:$app/harvela.exe" >"$work/dialog-plain.txt"
check_dialog "$work/dialog-plain.txt"
dialog=$(window_named "$caption")
[ -n "$dialog" ] || fail "no X window for the dialog"
accept_dialog "$dialog"
win=$(probe window 60)
[ "$win" = "window \"$caption\" client 512x384" ] || fail "after Enter: expected the 512x384 window, got: $win"
sleep 3
x=$(window_named "$caption")
[ -n "$x" ] || fail "no X window for the show"
import -window "$x" "$work/windowed.png" 2>/dev/null || fail "no screenshot of the window"
size=$(identify -format '%wx%h' "$work/windowed.png")
[ "$size" = 512x384 ] || fail "the window's picture is $size, not 512x384"
# The show's picture fills its 300-row band between the black letterbox bands, edge to edge.
box=$(bounds "$work/windowed.png")
[ "$box" = "512x300+0+42" ] || fail "the window's lit area is $box, expected the picture band 512x300+0+42"
# The right button's menu opens at the pointer; its second entry doubles the window.
xdotool mousemove --window "$x" 100 100 click 3 2>/dev/null
sleep 1
xdotool key Down Down Return 2>/dev/null
win=$(probe window 10)
# Twice as wide exactly; openbox may trim the height of a window this tall by a few rows.
[[ "$win" =~ ^window\ \"$caption\"\ client\ 1024x(7[4-6][0-9])$ ]] ||
  fail "Window Size x2 from the right button's menu: expected a 1024x768 client area, got: $win"
xdotool windowactivate --sync "$x" key Escape 2>/dev/null
wait_show
[ "$rc" = 0 ] || fail "Escape: exit code $rc, expected 0"
say "dialog, window, its menu's x2 and Escape passed"

# Quit in the dialog: nothing else is created and the exit code is 0.
start_show quit
probe dialog 60 "Z:$app/harvela.exe" >/dev/null
dialog=$(window_named "$caption")
xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null
wait_show
[ "$rc" = 0 ] || fail "Quit in the dialog: exit code $rc, expected 0"
grep -q "^window " <(probe window 1) && fail "Quit in the dialog still opened the window"
say "Quit in the dialog passed"

# --- 3. full screen in a virtual desktop ---------------------------------------------------

virtual_desktop on || fail "could not set up the virtual desktop"

# Chooses the mode with this label in the dialog by keys, then Run; the show then runs full screen.
run_fullscreen() {  # LABEL NAME
  start_show "$2"
  probe dialog 60 "Z:$app/harvela.exe" >"$work/dialog-$2.txt"
  local want selected
  want=$(awk -v l="\"$1\"" '$1 == "item" && $3 " " $4 == l {print $2}' "$work/dialog-$2.txt")
  selected=$(awk '$1 == "selected" {print $2}' "$work/dialog-$2.txt")
  [ -n "$want" ] || { cat "$work/dialog-$2.txt"; fail "the dialog does not offer $1"; }
  local desk
  desk=$(xdotool search --name '^Harvela - Wine desktop$' 2>/dev/null | head -1)
  [ -n "$desk" ] || fail "no Wine virtual desktop window"
  xdotool windowactivate --sync "$desk" 2>/dev/null
  local key=Down n=$((want - selected))
  if [ "$n" -lt 0 ]; then key=Up; n=$((-n)); fi
  for ((i = 0; i < n; i++)); do xdotool key "$key"; done
  xdotool key Return
  sleep 4
  import -window "$desk" "$work/$2.png" 2>/dev/null || fail "no screenshot of the desktop"
  xdotool key Escape
  wait_show
  [ "$rc" = 0 ] || fail "$1 full screen: Escape gave exit code $rc, expected 0"
}

run_fullscreen "640x480 32bpp" full32
check_dialog "$work/dialog-full32.txt"
grep -q '^item [0-9]* "512x384 32bpp"$' "$work/dialog-full32.txt" || fail "the virtual desktop's 512x384 32bpp is not offered"
size=$(identify -format '%wx%h' "$work/full32.png")
[ "$size" = 640x480 ] || fail "640x480 32bpp: the screen is $size"
# Rows 0 to 41 and 342 to 383 of the picture are the show's black letterbox, so what is not
# black spans exactly the picture's width at x = 64 and its middle 300 rows from y = 48 + 42.
box=$(bounds "$work/full32.png")
[ "$box" = "512x300+64+90" ] || fail "640x480 32bpp: the picture's lit area is $box, expected 512x300+64+90"
say "full screen 640x480 32bpp passed (picture at 64,48)"

# At 16 bits Wine shows the 5-6-5 surface widened to 8 bits per channel by repeating the top
# bits, so a channel's low bits repeat its high ones; at 32 bits most pixels break that rule.
off565() {  # fraction of pixels whose channels are not 5-6-5 widened
  convert "$1" -crop 512x300+64+90 +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk '{r=$1; g=$2; b=$3; if ((r%8) != int(r/32) || (g%4) != int(g/64) || (b%8) != int(b/32)) bad++; n++}
                             END {printf "%.4f\n", bad / n}'
}
run_fullscreen "640x480 16bpp" full16
# The darkest rows of the picture fall to black at 5-6-5, so only the top and the sides are sure.
box=$(bounds "$work/full16.png")
[[ "$box" =~ ^512x([0-9]+)\+64\+90$ ]] && [ "${BASH_REMATCH[1]}" -le 300 ] ||
  fail "640x480 16bpp: the picture's lit area is $box, expected 512 wide from (64, 90) and at most 300 rows"
bad16=$(off565 "$work/full16.png")
bad32=$(off565 "$work/full32.png")
awk -v a="$bad16" 'BEGIN{exit !(a == 0)}' || fail "640x480 16bpp: $bad16 of the pixels are not 5-6-5 colours"
awk -v a="$bad32" 'BEGIN{exit !(a > 0.5)}' || fail "the 5-6-5 check cannot tell 32 bits from 16 ($bad32)"
say "full screen 640x480 16bpp passed (5-6-5 colours)"
virtual_desktop off

# --- 4. a display without the old modes: scaled full screen, the keys, the paced window ------

# A wide X server of its own, with a prefix of its own (the prefix keeps the display it first
# found). DirectDraw offers only the screen's own 1920x1080 here, so 512x384 cannot be set.
start_x wide 1920x1080 || fail "the wide Xvfb did not start"
make_prefix wide || fail "the second Wine prefix could not be made (see $work/wide.wineboot.log)"
export WINEPREFIX=$work/prefix-wide
scaled_label="Full screen 1920x1080 (scaled)"
# The picture at 1440x1080 from x = 240, its 300 lit rows (42 ... 341 of 384) from y = 118:
# what is not black, within a few pixels for the smoothing at the edges.
check_scaled() {  # SCREENSHOT WHAT
  local box w h x y
  box=$(bounds "$1")
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "$2: no picture on the screen ($box)"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  (( w >= 1436 && w <= 1442 && x >= 238 && x <= 242 && h >= 840 && h <= 848 && y >= 115 && y <= 121 )) ||
    fail "$2: the picture's lit area is $box, expected about 1440x844+240+118 (scaled to the height, 4:3, centred)"
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_show wide
probe dialog 60 "Z:$app/harvela.exe" >"$work/dialog-wide.txt"
grep -q "^item [0-9]* \"$scaled_label\"\$" "$work/dialog-wide.txt" ||
  { cat "$work/dialog-wide.txt"; fail "the dialog does not offer \"$scaled_label\" on a display without 512x384"; }
grep -q '^selected 0$' "$work/dialog-wide.txt" || fail "the dialog does not preselect \"Windowed mode\" here"
dialog=$(window_named "$caption")
# VSync unticked (Tab from the list to the check box), then Run.
xdotool windowactivate --sync "$dialog" key Tab space 2>/dev/null
accept_dialog "$dialog"
win=$(probe window 60)
[ "$win" = "window \"$caption\" client 512x384" ] || fail "expected the 512x384 window, got: $win"
# Windowed at 60 Hz without VSync: at most one picture a refresh, asleep in between.
# This test's own program (the child of its timeout), not another harvela.exe on the machine.
pid=$(pgrep -P "$show" -x harvela.exe | head -1)
[ -n "$pid" ] || fail "no harvela.exe process to measure"
sleep 2
a=$(cpu_ticks "$pid"); t_a=$(date +%s%N)
sleep 8
b=$(cpu_ticks "$pid"); t_b=$(date +%s%N)
cpu=$(awk -v a="$a" -v b="$b" -v ta="$t_a" -v tb="$t_b" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", 100 * (b - a) / hz / ((tb - ta) / 1e9)}')
awk -v c="$cpu" 'BEGIN {exit !(c < 15)}' || fail "the window without VSync takes $cpu % of a core, not below 15 %"
say "windowed without VSync: $cpu % of a core"
x=$(window_named "$caption")
# Key 2 doubles the client area, key 1 brings it back.
xdotool windowactivate --sync "$x" key 2 2>/dev/null
sleep 1
win=$(probe window 10)
[ "$win" = "window \"$caption\" client 1024x768" ] || fail "key 2: expected a 1024x768 client area, got: $win"
xdotool key 1 2>/dev/null
sleep 1
win=$(probe window 10)
[ "$win" = "window \"$caption\" client 512x384" ] || fail "key 1: expected the 512x384 client area, got: $win"
# Alt+Enter: 512x384 cannot be set, so the desktop's own mode with the picture scaled.
xdotool key alt+Return 2>/dev/null
sleep 2
style=$(probe style 10)
[ "$style" = "caption 0 popup 1 topmost 0 at 0,0 size 1920x1080" ] || fail "Alt+Enter: expected a borderless window over the screen, got: $style"
import -window root "$work/scaled-altenter.png" 2>/dev/null || fail "no screenshot of the scaled full screen"
check_scaled "$work/scaled-altenter.png" "Alt+Enter"
# Back: the window as it was, with its frame, not on top of everything, the same size.
xdotool windowactivate --sync "$x" key alt+Return 2>/dev/null
sleep 1
style=$(probe style 10)
[[ "$style" =~ ^caption\ 1\ popup\ 0\ topmost\ 0\  ]] || fail "Alt+Enter back: expected the framed window, got: $style"
win=$(probe window 10)
[ "$win" = "window \"$caption\" client 512x384" ] || fail "Alt+Enter back: expected the 512x384 client area, got: $win"
# F goes full screen and back the same way.
xdotool windowactivate --sync "$x" key f 2>/dev/null
sleep 2
style=$(probe style 10)
[ "$style" = "caption 0 popup 1 topmost 0 at 0,0 size 1920x1080" ] || fail "key F: expected full screen, got: $style"
xdotool windowactivate --sync "$x" key f 2>/dev/null
sleep 1
style=$(probe style 10)
[[ "$style" =~ ^caption\ 1\ popup\ 0\ topmost\ 0\  ]] || fail "key F again: expected the framed window, got: $style"
xdotool key Escape 2>/dev/null
wait_show
[ "$rc" = 0 ] || fail "Escape after the scaled full screen: exit code $rc, expected 0"
say "scaled full screen by Alt+Enter and F and back, keys 1, 2 and F, Escape passed"

# The dialog's own entry for the desktop's mode.
start_show wide-entry
probe dialog 60 "Z:$app/harvela.exe" >"$work/dialog-wide.txt"
want=$(grep "^item [0-9]* \"$scaled_label\"\$" "$work/dialog-wide.txt" | awk '{print $2}')
[ -n "$want" ] || fail "no \"$scaled_label\" entry to choose"
dialog=$(window_named "$caption")
xdotool windowactivate --sync "$dialog" 2>/dev/null
for ((i = 0; i < want; i++)); do xdotool key Down; done
accept_dialog "$dialog"
sleep 3
import -window root "$work/scaled-entry.png" 2>/dev/null || fail "no screenshot of the scaled full screen"
check_scaled "$work/scaled-entry.png" "\"$scaled_label\""
xdotool key Escape 2>/dev/null
wait_show
[ "$rc" = 0 ] || fail "\"$scaled_label\": Escape gave exit code $rc, expected 0"
say "\"$scaled_label\" from the dialog passed"

# The music from another folder (found beside the program) played into a PulseAudio null sink
# of this test's own; then the sound server stalls (SIGSTOP), and Escape must still end the
# program, the device being left to close on its own after a short wait.
pa=$work/pulse
mkdir -p "$pa/home" "$pa/xdg" "$work/elsewhere"
chmod 700 "$pa/xdg"
HOME="$pa/home" XDG_RUNTIME_DIR="$pa/xdg" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  --use-pid-file=no --log-target=stderr -L "module-null-sink sink_name=harvela_null" \
  -L "module-native-protocol-unix socket=$pa/native auth-anonymous=1" >"$work/pulseaudio.log" 2>&1 </dev/null &
papid=$!
pids+=($papid)
pactl_here() { PULSE_SERVER=unix:$pa/native timeout 10 pactl "$@" 2>/dev/null </dev/null; }
for _ in $(seq 100); do pactl_here info >/dev/null && break; sleep 0.1; done
pactl_here info >/dev/null || { cat "$work/pulseaudio.log"; fail "PulseAudio did not start"; }
sound_driver pulse || fail "could not choose Wine's PulseAudio driver"
(cd "$work/elsewhere" && PULSE_SERVER=unix:$pa/native exec timeout -k 5 60 wine "$app/harvela.exe" \
  >"$work/elsewhere.out" 2>&1 </dev/null) &
show=$!
probe dialog 60 "Z:$app/harvela.exe" >/dev/null
dialog=$(window_named "$caption")
accept_dialog "$dialog"
for _ in $(seq 100); do [ -n "$(pactl_here list short sink-inputs)" ] && break; sleep 0.1; done
[ -n "$(pactl_here list short sink-inputs)" ] || fail "started from another folder, the program plays nothing on the sound server"
grep -q "on the clock" "$work/elsewhere.out" && fail "started from another folder, the music was not found: $(tr -d '\r' <"$work/elsewhere.out")"
sleep 1
kill -STOP "$papid"
x=$(window_named "$caption")
escape_at=$(date +%s%N)
xdotool windowactivate --sync "$x" key Escape 2>/dev/null
wait_show
quit_ms=$(( ($(date +%s%N) - escape_at) / 1000000 ))
kill -CONT "$papid"
[ "$rc" = 0 ] || fail "Escape with the sound server stalled: exit code $rc (124: it never ended), expected 0"
# The device's wait is 150 ms; the rest is Wine ending the process (about a second here).
[ "$quit_ms" -lt 5000 ] || fail "Escape with the sound server stalled took $quit_ms ms to end the program"
sound_driver ""
say "the music found beside the program from another folder; Escape with the sound server stalled ended it in $quit_ms ms"
export DISPLAY=$plain_display WINEPREFIX=$work/prefix-main

# --- 4. frame hashes against the Linux build, and the whole show once --------------------------

# The show runs its 253 s on the clock (no sound device) and must quit by itself: started
# here, it plays while the hashes are computed.
start_show whole 400
long_start=$(date +%s)
probe dialog 60 "Z:$app/harvela.exe" >/dev/null
dialog=$(window_named "$caption")
accept_dialog "$dialog"

if [ -x "$linux_capture" ] && "$linux_capture" --help 2>&1 | grep -q -- '--hashes'; then
  (cd "$work" && timeout 400 "$linux_capture" --hashes linux.txt --fps 60 >linux.log 2>&1 </dev/null) &
  lin=$!
  (cd "$work" && timeout 400 wine "$bin/harvela-capture.exe" --hashes wine.txt --fps 60 >wine.log 2>&1 </dev/null)
  wrc=$?
  wait "$lin"
  lrc=$?
  [ "$lrc" = 0 ] || { tail -5 "$work/linux.log"; fail "Linux harvela-capture --hashes: exit code $lrc"; }
  [ "$wrc" = 0 ] || { tail -5 "$work/wine.log"; fail "harvela-capture.exe --hashes: exit code $wrc"; }
  tr -d '\r' <"$work/wine.txt" >"$work/wine.lf.txt"
  lines=$(wc -l <"$work/linux.txt")
  [ "$lines" -gt 15000 ] || fail "the Linux hashes hold only $lines frames"
  if ! cmp -s "$work/linux.txt" "$work/wine.lf.txt"; then
    first=$(diff "$work/linux.txt" "$work/wine.lf.txt" | head -3 | tr '\n' ' ')
    fail "frame hashes differ from the Linux build's ($(diff "$work/linux.txt" "$work/wine.lf.txt" | grep -c '^<') lines; first: $first)"
  fi
  say "all $lines frame hashes at 60 fps equal the Linux build's"
else
  say "SKIPPED the frame hashes: $linux_capture has no --hashes yet"
fi

# A still written twice to one name: the second replaces the first, and its pixels are the
# Linux build's.
if [ -x "$linux_capture" ]; then
  for i in 1 2; do
    (cd "$work" && timeout 120 wine "$bin/harvela-capture.exe" --at 30000 --out still.png >still.log 2>&1 </dev/null) ||
      { cat "$work/still.log"; fail "harvela-capture.exe --at 30000 --out still.png (run $i)"; }
  done
  (cd "$work" && timeout 120 "$linux_capture" --at 30000 --out linux-still.png >/dev/null 2>&1 </dev/null) ||
    fail "Linux harvela-capture --at 30000"
  cmp -s <(convert "$work/still.png" rgb:-) <(convert "$work/linux-still.png" rgb:-) ||
    fail "the still written over an earlier one differs from the Linux build's"
  say "a still written over an earlier one equals the Linux build's"
fi

wait_show
long=$(( $(date +%s) - long_start ))
[ "$rc" = 0 ] || fail "the whole show: exit code $rc after $long s, expected 0 when it ends by itself"
[ "$long" -ge 253 ] || fail "the whole show ended after $long s, before its 253 s"
say "the whole show quit by itself after $long s"
say "all passed"
