# SPDX-License-Identifier: GPL-3.0-or-later
# Where an install puts Tovan's files, and the names the desktop knows it by.
include(GNUInstallDirs)

# One reverse-DNS id for the desktop entry, the metainfo and the icon.
set(TOVAN_APP_ID "io.github.tovan.Tovan")
set(TOVAN_RELEASE_DATE "2026-12-13")
set(TOVAN_HOMEPAGE "https://github.com/tovan/tovan" CACHE STRING "Tovan's home page")
set(TOVAN_SCREENSHOT_URL "${TOVAN_HOMEPAGE}/raw/main/docs/screenshots" CACHE STRING
    "Where the metainfo's screenshots are published")

# The window program is a helper of `tovan`, not a command of its own.
set(TOVAN_WINDOW_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tovan)
set(TOVAN_FULL_WINDOW_DIR ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tovan)
set(TOVAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tovan)
file(RELATIVE_PATH TOVAN_BIN_TO_WINDOW ${CMAKE_INSTALL_FULL_BINDIR} ${TOVAN_FULL_WINDOW_DIR})
file(RELATIVE_PATH TOVAN_WINDOW_TO_BIN ${TOVAN_FULL_WINDOW_DIR} ${CMAKE_INSTALL_FULL_BINDIR})
file(RELATIVE_PATH TOVAN_WINDOW_TO_DOC ${TOVAN_FULL_WINDOW_DIR} ${CMAKE_INSTALL_FULL_DATADIR}/doc/tovan)
