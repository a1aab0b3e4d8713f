# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model: GCC 12's win32
# model has no std::thread or std::mutex). Libraries built for the target live in MINGW_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)  # libjpeg-turbo picks its i386 SIMD from this
set(CMAKE_C_COMPILER   i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)
set(CMAKE_AR           i686-w64-mingw32-ar)
set(CMAKE_RANLIB       i686-w64-mingw32-ranlib)

if(NOT DEFINED MINGW_PREFIX)
  if(DEFINED ENV{MINGW_PREFIX})
    set(MINGW_PREFIX $ENV{MINGW_PREFIX})
  else()
    set(MINGW_PREFIX /opt/harvela-win32)
  endif()
endif()
# try_compile runs in a fresh project that sees only the toolchain file: pass the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_PREFIX)

# SSE2 doubles, no contraction, no fast-math: the same bits as the 64-bit Linux build. Debian's
# compiler defaults to x87 (-mfpmath=387), whose 80-bit intermediates would change frames.
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off -fno-fast-math")
# Static: with the posix compiler anything less still imports libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the cross-built libraries' .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# ctest and test discovery run the .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
