# The capture tool in the Windows build, from the same sources as on Linux: the POSIX calls
# mingw-w64 lacks come from a force-included header, and the ffmpeg pipe (POSIX processes) is
# left out, so videos are made on Linux.
get_target_property(capture_sources harvela_capture SOURCES)
list(FILTER capture_sources EXCLUDE REGEX "video_encoder\\.cpp$")
list(TRANSFORM capture_sources PREPEND ${CMAKE_SOURCE_DIR}/tools/capture/ REGEX "^[^/]")
set_property(TARGET harvela_capture PROPERTY SOURCES
  ${capture_sources} ${CMAKE_SOURCE_DIR}/platform/win32/capture_video.cpp)
target_compile_options(harvela_capture PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/win32/posix_shim.h")
# libpng's own .pc names zlib only for static links.
target_link_libraries(harvela_capture PUBLIC z)
