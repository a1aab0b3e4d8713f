# Installing on Linux, and the packages CPack makes of it (scripts/package-linux.sh): the
# program and the capture tool, the music in share/harvela (where both look for it after the
# current folder and their own), the desktop entry, its icons and AppStream metainfo, and the
# capture tool's manual.
set(HARVELA_APP_ID org.tordune.Harvela)

install(TARGETS harvela harvela-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/Harvela.ogg DESTINATION ${CMAKE_INSTALL_DATADIR}/harvela)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/${HARVELA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/${HARVELA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/harvela-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${HARVELA_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/tools/capture/harvela-capture.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME harvela)
set(CPACK_PACKAGE_VENDOR "Tordune")
set(CPACK_PACKAGE_CONTACT "Tordune <harvela@tordune.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo drawn in software")
set(CPACK_PACKAGE_DESCRIPTION "Eight scenes in 253 seconds, every pixel drawn in software by its own 3D engine,
timed to its own music; with harvela-capture, which renders the show to pictures, frame hashes
or a video without a window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, from what the programs link
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ffmpeg)  # harvela-capture --video
# The tarball unpacks to one folder with bin/ and share/ inside: the programs find the music
# through their own location, so it runs from wherever it is unpacked.
set(CPACK_ARCHIVE_FILE_NAME harvela-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_PACKAGE_FILE_NAME harvela-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
include(CPack)
