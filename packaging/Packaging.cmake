# What `cmake --install` puts in place, and the Debian package CPack makes of it:
# the program, its launcher entry and its icon, under the usual prefix folders.
include(GNUInstallDirs)

if(TARGET Palvo)
    install(TARGETS Palvo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/palvos.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/palvos.svg"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palvos)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Palvos")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build a periodic wave out of harmonics, draw it and play it")
set(CPACK_PACKAGE_DESCRIPTION "Sixteen sliders set the sine and cosine amplitudes of the \
first eight harmonics of a fundamental from 20 to 20000 Hz; the window draws two periods \
of the wave and plays it as an endless loop that follows every change. Ten memories keep \
settings while the program runs.")
set(CPACK_PACKAGE_CONTACT "Palvos maintainers <maintainers@users.noreply.c-seed-05a3ad77.example>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The runtime libraries the executable links (Qt 6 widgets, libpulse, the C++ runtime)
# are found by dpkg-shlibdeps, so the package asks for those and never for -dev ones.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
