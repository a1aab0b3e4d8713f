# The private desktop the end-to-end tests run the program on, sourced by them: Xvfb with
# openbox, the program started in a folder and its start-up dialog found, its windows by caption,
# and waits for its end. Every process started here is ended when the test exits. Expects
# $harvela (the program) and $out (a folder for logs) to be set.
caption='Tordune - Harvela'

for tool in Xvfb openbox xdotool xwininfo xprop import convert timeout; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done

pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  # A fifth of a second for them to end, then they are killed.
  for _ in $(seq 20); do
    local alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.01
  done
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

# The display answers before the window manager is started: openbox has been seen to fail to
# open a display Xvfb had just reported (about one start in ten on a busy machine).
for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
# Up to 30 s for openbox: on a busy machine (two cores, the sanitizer run) it can be slow to
# start. If it dies it is started again, three times at most; its log says why.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for attempt in 1 2 3; do
  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    wm_up && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  wm_up && break
  echo "e2e: openbox start $attempt failed:"; cat "$out/openbox.log"
done
wm_up || fail "openbox did not start"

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

# Starts the program and waits for its dialog, the first window with the caption. It runs in
# $run_dir (its own folder, where the build puts the music, unless told otherwise) with SDL's
# audio driver $audio_driver (the dummy one unless told otherwise: no sound card here).
run_dir=$(dirname "$harvela")
audio_driver=dummy
start() {
  (cd "$run_dir" &&
   exec env SDL_AUDIODRIVER="$audio_driver" NO_AT_BRIDGE=1 timeout 120 "$harvela" >"$out/harvela.out" 2>"$out/harvela.err") &
  hpid=$!
  pids+=($hpid)
  dialog=""
  for _ in $(seq 600); do
    kill -0 "$hpid" 2>/dev/null || fail "harvela ended before its dialog appeared"
    dialog=$(captioned | head -n1 | cut -d' ' -f1)
    [ -n "$dialog" ] && break
    sleep 0.05
  done
  [ -n "$dialog" ] || fail "no start-up dialog"
  echo "e2e: dialog window $dialog"
  focus "$dialog"
}

# Activates window and waits (up to 10 s) until it has the keyboard focus.
focus() {
  timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || true
  for _ in $(seq 500); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.02
  done
  fail "window $1 never had the keyboard focus"
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits up to ms (from t_key) for the program to end; it must end with code 0.
ends_within() {
  local limit=$1 what=$2
  while kill -0 "$hpid" 2>/dev/null && [ $(( $(now_ms) - t_key )) -le "$limit" ]; do sleep 0.02; done
  local took=$(( $(now_ms) - t_key ))
  if kill -0 "$hpid" 2>/dev/null; then fail "still running $took ms after $what"; fi
  echo "e2e: ended $took ms after $what"
  wait "$hpid"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code after $what"
}

# Waits up to 5 s (more under the sanitizers) for the program to end; it must end with code 0.
ends_cleanly() { ends_within $((exit_wait * 1000)) "$1"; }

# Enter in the dialog, then the show's window: the caption again, now with a 512x384 client area.
run_show() {
  xdotool key Return
  win=""
  for _ in $(seq 600); do
    kill -0 "$hpid" 2>/dev/null || fail "harvela ended before its window appeared"
    win=$(captioned | awk -v d="$dialog" '$1 != d && $2 == "512x384" {print $1; exit}')
    [ -n "$win" ] && break
    sleep 0.05
  done
  [ -n "$win" ] || fail "no 512x384 window captioned '$caption'"
  echo "e2e: show window $win, 512x384"
}

# Escape in the show's window; t_key is when it was sent.
press_escape() {
  focus "$win"
  xdotool key Escape
  t_key=$(now_ms)
}

