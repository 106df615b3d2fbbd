# `make deb`: a Debian package of the installed tree, built by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovan)
set(CPACK_PACKAGE_VENDOR "Tovan")
set(TOVAN_MAINTAINER "Tovan developers <tovan@maintainer.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${TOVAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "birthday reminder for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Tovan keeps your birthdays in a plain text file and shows one compact window: today's date,
the phase of the moon, up to three countdowns to dates of your choice, and the birthdays of the
last few and the coming days, with ages where the year of birth is known. It can wait in the
system tray, where its flag turns when a birthday is near, and play a sound on the day.
`tovan --print` prints the same lines on a terminal, quickly enough for a login shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TOVAN_HOMEPAGE})
# The libraries come from the binaries; sound needs GStreamer's plug-ins (.wav from -good, MIDI
# from -bad), the window's columns need a face that matches Courier New, and opening files and
# pages goes through xdg-utils.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-bad, qt6-wayland")
include(CPack)
