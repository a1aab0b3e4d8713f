#!/usr/bin/env bash
# Builds the Windows program (scripts/build-win32.sh) and packs it to play on Windows:
# build-win32/Harvela-win32.zip with harvela.exe, Harvela.ogg and a short README.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HARVELA_WIN32_BUILD:-$root/build-win32}
bash "$root/scripts/build-win32.sh"

stage=$build/package/Harvela
rm -rf "$build/package" && mkdir -p "$stage"
# The debugging information stays in the build; the program needs only system DLLs.
i686-w64-mingw32-strip -o "$stage/harvela.exe" "$build/bin/harvela.exe"
cp "$build/bin/Harvela.ogg" "$stage/Harvela.ogg"
dlls=$(i686-w64-mingw32-objdump -p "$stage/harvela.exe" | awk '/DLL Name:/ {print tolower($3)}' | sort -u | tr '\n' ' ')
for dll in $dlls; do
  case $dll in
    ddraw.dll|gdi32.dll|kernel32.dll|msvcrt.dll|msvfw32.dll|user32.dll|winmm.dll) ;;
    *) echo "package-win32: FAILED: harvela.exe imports $dll, which Windows does not ship" >&2; exit 1 ;;
  esac
done
# Windows line ends, so Notepad shows the lines.
sed 's/$/\r/' >"$stage/README.txt" <<'TXT'
Harvela
=======

A real-time audiovisual demo: eight scenes in 253 seconds, every pixel drawn in software by
its own 3D engine, timed to its own music.

Running it
----------
Keep harvela.exe and Harvela.ogg together in one folder and start harvela.exe. A small
dialog asks for the display: "Windowed mode" or a full-screen mode (512x384 32bpp is the
picture's own size), and whether to wait for the vertical blank (VSync). Press Run (or Enter)
to start, Quit (or Escape) to leave. The show ends by itself after its 253 seconds.
It is a 32-bit program that needs nothing installed and writes no files.
Under Wine on Linux: wine harvela.exe (from any folder: the music is found beside it).

Keys
----
Escape          quit
Alt+Enter, F    full screen on and off
1 to 4          window sizes x1 to x4
Right button    window sizes x1 to x4, and full screen (also in the window menu, "Resize")

Full screen uses the chosen mode when the display offers it. On a display without the old
modes (most of today's) it keeps the desktop's own mode and scales the picture to the screen's
height, centred on black; the dialog then lists that as "Full screen WxH (scaled)". With VSync
the window waits for the display; without it the show still draws at most one picture per
refresh. It runs on Windows XP SP3 and later.

Without a sound device, or without Harvela.ogg beside it, the show runs silently on a clock.
TXT
zip=$build/Harvela-win32.zip
rm -f "$zip"
(cd "$build/package" && zip -q -r -X "$zip" Harvela)
echo "package-win32: $zip"
