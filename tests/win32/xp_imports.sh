#!/usr/bin/env bash
# Windows XP SP3 can start the programs: the PE header asks for subsystem version 5.01 at most,
# and no import is a call that came with Vista or later. Those calls are the ones mingw-w64's
# own headers declare only for _WIN32_WINNT 0x0600 and later (found by preprocessing
# <windows.h> for 0x0502 and for 0x0A00 and comparing), plus the few named below.
# Usage: xp_imports.sh PROGRAM.exe...   Prints each program's imports; exit code 1 on a failure.
set -uo pipefail
fail() { echo "xp imports: FAILED: $*"; exit 1; }
[ $# -gt 0 ] || fail "no program given"
work=$(mktemp -d /tmp/harvela-xp.XXXXXX)
trap 'rm -rf "$work"' EXIT

declared() {  # _WIN32_WINNT value: every WINAPI function <windows.h> declares then
  printf '#include <windows.h>\n' |
    i686-w64-mingw32-gcc -E -D_WIN32_WINNT="$1" -DWINVER="$1" -x c - 2>"$work/cpp.err" |
    tr '\n' ' ' | grep -oE '__stdcall__\)\) *[A-Za-z_][A-Za-z0-9_]* *\(' | sed -E 's/.*\)\) *//; s/ *\($//' | sort -u
}
declared 0x0502 >"$work/xp" || fail "preprocessing <windows.h> failed: $(head -3 "$work/cpp.err")"
declared 0x0A00 >"$work/all" || fail "preprocessing <windows.h> failed: $(head -3 "$work/cpp.err")"
comm -13 "$work/xp" "$work/all" >"$work/marked"
{ cat "$work/marked"
  # Named for certain, whatever the headers say.
  printf '%s\n' GetTickCount64 InitializeConditionVariable SleepConditionVariableCS SleepConditionVariableSRW \
    WakeConditionVariable WakeAllConditionVariable InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared \
    ReleaseSRWLockExclusive ReleaseSRWLockShared InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete \
    GetSystemTimePreciseAsFileTime CreateEventExA CreateEventExW CreateMutexExA CreateMutexExW \
    CreateSemaphoreExA CreateSemaphoreExW CreateWaitableTimerExW GetFileInformationByHandleEx \
    SetFileInformationByHandle CancelIoEx GetQueuedCompletionStatusEx GetLocaleInfoEx CompareStringEx \
    LCMapStringEx GetUserDefaultLocaleName ResolveLocaleName GetCurrentProcessorNumber FlsAlloc FlsGetValue \
    FlsSetValue FlsFree RegisterPowerSettingNotification SetProcessDPIAware ChangeWindowMessageFilter \
    ShutdownBlockReasonCreate CreateFile2 CopyFile2
} | sort -u >"$work/vista"
# The derivation found what it must: otherwise the header layout changed and this check means nothing.
for f in GetTickCount64 InitializeConditionVariable AcquireSRWLockExclusive InitOnceExecuteOnce CreateEventExA; do
  grep -qx "$f" "$work/marked" || fail "the headers no longer mark $f as Vista and later"
done
echo "xp imports: $(wc -l <"$work/vista") calls of Vista and later known"

status=0
for exe in "$@"; do
  [ -f "$exe" ] || fail "$exe does not exist"
  i686-w64-mingw32-objdump -p "$exe" >"$work/pe" || fail "objdump cannot read $exe"
  major=$(awk '$1 == "MajorSubsystemVersion" {print $2}' "$work/pe")
  minor=$(awk '$1 == "MinorSubsystemVersion" {print $2}' "$work/pe")
  [ "$major" = 5 ] && [ "$minor" = 1 ] ||
    { echo "xp imports: FAILED: $exe declares subsystem version $major.$minor, not 5.01"; status=1; }
  # "DLL Name: X" opens a DLL's table; each row after the column heads ends in the function's name.
  awk '/DLL Name:/ {dll = $3; next} dll && /^[ \t]*$/ {dll = ""} dll && $1 ~ /^[0-9a-f]+$/ && NF >= 3 {print dll, $NF}' \
    "$work/pe" | sort -u >"$work/imports"
  [ -s "$work/imports" ] || fail "no imports found in $exe"
  echo "xp imports: ${exe##*/} imports, by DLL:"
  awk '{list[$1] = list[$1] " " $2} END {for (d in list) print "  " d ":" list[d]}' "$work/imports" | sort
  bad=$(awk '{print $2}' "$work/imports" | sort -u | comm -12 - "$work/vista" | tr '\n' ' ')
  [ -z "$bad" ] || { echo "xp imports: FAILED: ${exe##*/} imports calls Windows XP lacks: $bad"; status=1; }
done
[ "$status" = 0 ] && echo "xp imports: all passed"
exit "$status"
