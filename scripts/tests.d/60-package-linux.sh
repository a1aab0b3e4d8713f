#!/usr/bin/env bash
# The Linux release as a user gets it: scripts/package-linux.sh writes the .deb and the tarball;
# the .deb is unpacked into a throwaway root (a staging prefix, as dpkg would lay it out) and
# the tarball into a folder of its own, and from outside the checkout each capture tool renders
# a still and the frame the pinned fingerprint holds, and a video with the installed music;
# the desktop entry and the metainfo validate; and the installed program, started from its
# desktop entry in $HOME on a private X server, plays its music into a PulseAudio null sink.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${HARVELA_PACKAGE_BUILD:-$root/build-package}
say() { echo "package-linux test: $*"; }
fail() { echo "package-linux test: FAIL: $*" >&2; exit 1; }

bash "$root/scripts/install-deps.sh" package-test || exit 1
HARVELA_PACKAGE_BUILD=$build bash "$root/scripts/package-linux.sh" || fail "scripts/package-linux.sh"
deb=$(ls "$build"/harvela_*.deb) && tarball=$(ls "$build"/harvela-*.tar.gz) || fail "no .deb or no tarball"

work=$(mktemp -d /tmp/harvela-release-XXXXXX)
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

# --- the .deb's metadata and contents, unpacked into a throwaway root ----------------------
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the .deb does not depend on SDL 2: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x"
usr=$work/root/usr
for f in bin/harvela bin/harvela-capture share/harvela/Harvela.ogg share/man/man1/harvela-capture.1 \
         share/applications/org.tordune.Harvela.desktop share/metainfo/org.tordune.Harvela.metainfo.xml; do
  [ -f "$usr/$f" ] || fail "the .deb holds no /usr/$f"
done
for size in 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/org.tordune.Harvela.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
desktop-file-validate "$usr/share/applications/org.tordune.Harvela.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.tordune.Harvela.metainfo.xml" || fail "appstreamcli validate"
man -l "$usr/share/man/man1/harvela-capture.1" 2>&1 >/dev/null | grep . && fail "the manual has faults"
say ".deb unpacked; desktop entry, metainfo, icons and manual checked"

# --- the capture tools from outside the checkout ------------------------------------------
# The frame at 41500 ms (frame 2490 at 60 fps) as the pinned fingerprint holds it.
pinned=$(gzip -dc "$root/tests/show/show_fingerprint.gz" | awk '$1 == 2490')
[ -n "$pinned" ] || fail "the fingerprint has no frame 2490"
check_capture() {  # PROGRAM LABEL: run in a fresh folder holding no music
  local program=$1 label=$2 dir
  dir=$(mktemp -d "$work/run-XXXXXX")
  (cd "$dir" && "$program" --at 41500 --out x.png 2>"$dir/still.err") || fail "$label --at 41500 --out x.png: $(cat "$dir/still.err")"
  [ "$(identify -format '%wx%h' "$dir/x.png")" = 512x384 ] || fail "$label: x.png is not 512x384"
  local hash
  hash=$(cd "$dir" && "$program" --hashes - --from 41500 --to 41501 2>/dev/null)
  [ "$hash" = "$pinned" ] || fail "$label renders frame 2490 as '$hash', the fingerprint holds '$pinned'"
  # No --music: the installed Harvela.ogg is found through the program's own folder.
  (cd "$dir" && "$program" --video clip.mp4 --from 0:41 --to 0:42 2>"$dir/video.err") || fail "$label --video: $(cat "$dir/video.err")"
  [ "$(ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 "$dir/clip.mp4")" = aac ] ||
    fail "$label: the video has no music"
  [ ! -e "$dir/Harvela.ogg" ] || fail "$label: a Harvela.ogg appeared in the working folder"
  say "$label: a still, frame 2490 as pinned, and a second of video with the installed music"
}
check_capture "$usr/bin/harvela-capture" "installed harvela-capture"
# Started through PATH by way of a link in another folder, it still finds its own.
mkdir -p "$work/links" && ln -s "$usr/bin/harvela-capture" "$work/links/hc"
PATH="$work/links:$PATH" check_capture hc "harvela-capture through a link on PATH"

mkdir -p "$work/unpacked" && tar -xzf "$tarball" -C "$work/unpacked" || fail "cannot unpack $tarball"
top=$(ls -d "$work"/unpacked/harvela-*)
check_capture "$top/bin/harvela-capture" "the tarball's harvela-capture"
[ "$("$top/bin/harvela-capture" --version)" = "harvela-capture 1.0.0" ] || fail "--version"

# --- the installed program from its desktop entry, with sound ------------------------------
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 num <"$fifo" || fail "Xvfb did not start"
export DISPLAY=":$num"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  -L "module-null-sink sink_name=nowhere" -L module-native-protocol-unix >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "PulseAudio did not start: $(tail -3 "$work/pulse.log")"

# A launcher starts the entry's Exec line in $HOME with the installed programs on PATH.
cd "$HOME"
PATH="$usr/bin:$PATH" XDG_DATA_DIRS="$usr/share:/usr/share" SDL_AUDIODRIVER=pulseaudio NO_AT_BRIDGE=1 \
  gio launch "$usr/share/applications/org.tordune.Harvela.desktop" >"$work/harvela.out" 2>"$work/harvela.err" ||
  fail "gio launch: $(cat "$work/harvela.err")"
caption='Tordune - Harvela'
windows() {  # the program's viewable windows with the caption: ID WIDTHxHEIGHT
  for id in $(xdotool search --classname '^harvela$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$caption" ] || continue
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q IsViewable <<<"$info" || continue
    echo "$id $(awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}' <<<"$info")"
  done
}
dialog=""
for _ in $(seq 150); do dialog=$(windows | head -n1 | cut -d' ' -f1); [ -n "$dialog" ] && break; sleep 0.2; done
[ -n "$dialog" ] || fail "no start-up dialog from the desktop entry: $(cat "$work/harvela.err")"
hpid=$(xdotool getwindowpid "$dialog")
[ -n "$hpid" ] && pids+=("$hpid")
timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key Return
show=""
for _ in $(seq 150); do
  show=$(windows | awk -v d="$dialog" '$1 != d && $2 == "512x384" {print $1; exit}')
  [ -n "$show" ] && break
  sleep 0.2
done
[ -n "$show" ] || fail "the show's window did not open: $(cat "$work/harvela.err")"
sleep 3
playing=$(pactl list short sink-inputs | wc -l)
[ "$playing" -ge 1 ] || fail "no sound stream reaches the sound server: $(cat "$work/harvela.err")"
grep -Eq 'not found|runs on the clock|Harvela.ogg' "$work/harvela.err" &&
  fail "the program did not play its music: $(cat "$work/harvela.err")"
timeout 10 xdotool windowactivate --sync "$show" 2>/dev/null || true
sleep 0.2
xdotool key Escape
for _ in $(seq 100); do kill -0 "$hpid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$hpid" 2>/dev/null && fail "the program still runs 10 s after Escape"
say "the installed program, started from its desktop entry in \$HOME, played its music ($playing stream)"
say "passed"
