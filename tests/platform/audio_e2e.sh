#!/usr/bin/env bash
# The program with a real audio path: Xvfb with openbox as in e2e.sh, and a PulseAudio server of
# this test's own with one null sink (SDL's dummy driver never opens the music, so these paths
# are reached only here). Music followed by junk plays and Escape ends the program within a
# second; a file claiming 1 Hz is refused in one line, the show runs on the clock and Escape ends
# it within a second; with the sound server stopped in the middle of the music, Escape still
# ends it within a second. Usage: audio_e2e.sh HARVELA CLAIM_RATE OUTDIR
set -uo pipefail
harvela=$(readlink -f "$1")
claim_rate=$(readlink -f "$2")
out=$3
mkdir -p "$out"
out=$(readlink -f "$out")
for tool in pulseaudio pactl truncate; do
  command -v "$tool" >/dev/null || { echo "audio: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done
. "$(dirname "$0")/x_session.sh"
music="$(dirname "$harvela")/Harvela.ogg"
[ -f "$music" ] || fail "no $music"

# The sound server: no configuration but the null sink and a socket in this test's folder, no
# session bus, no idle exit.
pa="$out/pulse"
rm -rf "$pa"
mkdir -p "$pa/xdg" "$pa/home"
chmod 700 "$pa/xdg"
HOME="$pa/home" XDG_RUNTIME_DIR="$pa/xdg" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  --use-pid-file=no --log-target=stderr -L "module-null-sink sink_name=harvela_null" \
  -L "module-native-protocol-unix socket=$pa/native auth-anonymous=1" >"$out/pulseaudio.log" 2>&1 &
papid=$!
pids+=($papid)
export PULSE_SERVER="unix:$pa/native"
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl info >/dev/null 2>&1 || { cat "$out/pulseaudio.log"; fail "PulseAudio did not start"; }
echo "audio: PulseAudio with a null sink on $PULSE_SERVER"
audio_driver=pulseaudio

# Waits up to 5 s for the program's playback stream on the sink.
plays() {
  for _ in $(seq 50); do
    [ -n "$(pactl list short sink-inputs 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
said() { grep '^harvela:' "$out/harvela.err"; }

# Music with 8 MB of junk and a gigabyte of nothing after it (a hole: no disk taken).
mkdir -p "$out/junk"
cp "$music" "$out/junk/Harvela.ogg"
head -c 8388608 /dev/urandom >>"$out/junk/Harvela.ogg"
truncate -s +1G "$out/junk/Harvela.ogg"
run_dir="$out/junk"
start
run_show
plays || fail "no sound reached the sink with junk after the music"
sleep 1
[ -z "$(said)" ] || fail "the music with junk after it was not played: $(said)"
echo "audio: the music with junk after it plays"
press_escape
ends_within 1000 "Escape with junk after the music"
rm -f "$out/junk/Harvela.ogg"

# A header claiming 1 Hz: one line, the clock, and no stream on the sink.
mkdir -p "$out/slow"
"$claim_rate" "$music" "$out/slow/Harvela.ogg" 1 || fail "cannot make the 1 Hz file"
run_dir="$out/slow"
start
run_show
sleep 1
[ "$(said | wc -l)" -eq 1 ] || fail "not one line for the 1 Hz file: $(said)"
said | grep -q 'has a sample rate of 1 Hz; only 8000 to 192000 Hz are played; the show runs on the clock$' ||
  fail "the 1 Hz file was not refused: $(said)"
[ -z "$(pactl list short sink-inputs 2>/dev/null)" ] || fail "the 1 Hz file opened a stream on the sink"
echo "audio: the 1 Hz file is refused: $(said)"
press_escape
ends_within 1000 "Escape with the 1 Hz file"

# The sound server stopped in the middle of the music: closing the device must not wait for it.
run_dir=$(dirname "$harvela")
start
run_show
plays || fail "no sound reached the sink"
sleep 0.5
kill -STOP "$papid"
sleep 0.5
press_escape
ends_within 1000 "Escape with the sound server stopped"
kill -CONT "$papid"
[ -z "$(said)" ] || fail "unexpected lines: $(said)"
echo "audio: the stopped sound server held nothing up"
