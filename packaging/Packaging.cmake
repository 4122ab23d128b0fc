# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts in place, and the Debian package CPack makes of it:
# the program and its sound module, its launcher entry, icon, AppStream metainfo, manual page and
# the type of its setting files,
# and the copyright and changelog files Debian expects, under the usual
# prefix folders.
include(GNUInstallDirs)

if(TARGET Palvo)
    # Debian keeps manual pages and changelogs compressed, without a time stamp.
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/compressed")
    set(gzipped "")
    foreach(file Palvo.1 Palvo.fr.1 changelog)
        add_custom_command(OUTPUT "${compressed}/${file}.gz"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${compressed}"
            COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" gzip
                    "${CMAKE_CURRENT_LIST_DIR}/${file}" "${compressed}/${file}.gz"
            DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${file}" VERBATIM)
        list(APPEND gzipped "${compressed}/${file}.gz")
    endforeach()
    add_custom_target(compressed_docs ALL DEPENDS ${gzipped})

    install(TARGETS Palvo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    # Where the program looks for it, relative to its own folder.
    install(TARGETS palvos-sound LIBRARY DESTINATION "${PALVOS_SOUND_MODULE_DIR}")
    # The launcher entry, the icon and the metainfo are named after the
    # program's AppStream id, as software centres and Wayland desktops match them.
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/${PALVOS_APP_ID}.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/palvos.svg"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
            RENAME "${PALVOS_APP_ID}.svg")
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/${PALVOS_APP_ID}.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    # The setting files' type, so that file managers open them with the program.
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/palvos-mime.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME palvos.xml)
    # English is the manual's default; French readers get theirs through the locale.
    install(FILES "${compressed}/Palvo.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
    install(FILES "${compressed}/Palvo.fr.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/fr/man1"
            RENAME Palvo.1.gz)
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" "${compressed}/changelog.gz"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/palvos")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palvos)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Palvos")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build a periodic wave out of harmonics, draw it and play it")
# Lines of the long description stay under 80 characters for dpkg and apt.
set(CPACK_PACKAGE_DESCRIPTION "Sixteen sliders set the sine and cosine amplitudes of the first
eight harmonics of a fundamental from 20 to 20000 Hz; the window draws two
periods of the wave and plays it as an endless loop that follows every
change. Ten memories keep settings while the program runs.")
set(CPACK_PACKAGE_CONTACT "Palvos maintainers <maintainers@users.noreply.c-seed-05a3ad77.example>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The runtime libraries the executable and the sound module link (Qt 6 widgets,
# libpulse, the C++ runtime)
# are found by dpkg-shlibdeps, so the package asks for those and never for -dev ones.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations, so that its dialogs and buttons speak the program's
# language, and Qt's Wayland platform plug-in, which the program loads
# rather than links: without it the window cannot open on a Wayland
# desktop that offers no X server, or when the user asks for Wayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
