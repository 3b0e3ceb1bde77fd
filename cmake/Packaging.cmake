# A Debian package of the installed layout (the install rules of app/ and
# cli/: the window, and quendra-convert with its manual page and completion):
#   cpack --config build/release/CPackConfig.cmake -B build
#     -> build/quendra_<version>_amd64.deb, installed under /usr
# Its library dependencies are read from the executable by dpkg-shlibdeps.
if(NOT TARGET quendra OR WIN32)
    return()  # nothing to package without the application; Windows has packaging/windows
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendra)
set(CPACK_PACKAGE_VENDOR "Quendra developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert Unix timestamps to dates and back")
# The summary heads the control file's description; CPack puts each line of
# the long text below it on a line of its own.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quendra converts Unix timestamps (seconds since 1 January 1970, whole or\n"
    "fractional, of either sign) to calendar dates and times of day and back,\n"
    "applying a time-zone offset in hours. Every digit it shows is computed in\n"
    "80-bit extended precision with exact rounding; dates and numbers follow\n"
    "the desktop's regional settings. The command quendra-convert does the\n"
    "same conversions for scripts and batches of lines.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${QUENDRA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendra developers <${QUENDRA_AUTHOR_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's Wayland plugin is loaded at run time, so no library link
# names it; on a Wayland desktop without X the program cannot start without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
# The links open through xdg-open; without it they report an error box.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
