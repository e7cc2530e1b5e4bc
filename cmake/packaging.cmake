# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cpack -G DEB` in a build folder makes
# palix_<version>_<arch>.deb of what `cmake --install` installs, with its
# dependencies found from the binary by dpkg-shlibdeps (Debian's dpkg-dev;
# CPack also needs the `file` program). Configure with
# -DCMAKE_INSTALL_PREFIX=/usr, so that the paths compiled in and named in the
# manual page are the package's (scripts/package.sh does).

# The licence texts go with the program.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/LICENSES)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palix)
set(CPACK_PACKAGE_VENDOR "Quenmark Software")
set(CPACK_PACKAGE_CONTACT "The PALIX developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the toolbars of the KOR application suite")
set(CPACK_PACKAGE_DESCRIPTION
    "A KOR toolbar is an INI definition file with a BMP strip of 18 x 17 pixel\nbutton pictures. PALIX shows and edits them, and tells a running toolbar\nmanager when the active toolbar was saved.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open opens files in the file manager for a button of that kind; Qt's
# own translations give its standard dialogs the configured language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)
