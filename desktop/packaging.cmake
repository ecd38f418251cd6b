# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package, built by CPack from the install rules:
#   cpack -G DEB --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvar)
set(CPACK_PACKAGE_VENDOR "The Zelvar team")
set(CPACK_PACKAGE_CONTACT "The Zelvar team <team@zelvar.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard calculator for the franc to euro changeover")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvar is a small desktop calculator worked entirely from the keyboard: a
four-operation calculator on the numeric keypad, franc-to-euro and
euro-to-franc conversion at the fixed rate of 6.55957 on the arrow keys, and
the change to give back in euros for a payment in francs. Its windows speak
French.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zelvar)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The faces the windows are drawn with; the library packages are added to
# these by dpkg-shlibdeps, from the binary itself, when dpkg-dev is there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dancingscript")
find_program(ZELVAR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZELVAR_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps not found: the .deb will list no dependencies")
endif()
include(CPack)
