// Windows XP has no GetTickCount64, and the threads of the posix-model compiler (winpthreads,
// linked in statically) import it for their timed waits. This defines that import's own symbol
// with a count of the same milliseconds from the performance counter, which XP has, so the
// program imports nothing XP lacks. It must be linked into the program as an object file: the
// linker then takes it before kernel32's import library, which is never asked for the symbol.
#include <windows.h>

namespace {

ULONGLONG WINAPI MillisecondsSinceStart() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const LONGLONG f = frequency.QuadPart;
    // Whole seconds and the rest apart, so that count * 1000 never overflows.
    return static_cast<ULONGLONG>(count.QuadPart / f * 1000 + count.QuadPart % f * 1000 / f);
}

}  // namespace

// The import table's pointer for GetTickCount64 (i686 names: leading underscore, stdcall "@0").
extern "C" __attribute__((used)) ULONGLONG(WINAPI* const kGetTickCount64)() asm("__imp__GetTickCount64@0") =
    MillisecondsSinceStart;
