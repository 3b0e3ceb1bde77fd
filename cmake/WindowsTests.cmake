# Windows test programs run under Wine, in a prefix of their own inside the
# build tree. The prefix is made at build time, so that no test ever starts
# Wine on a prefix that does not exist yet: tests started in parallel would
# race to create it, and a first start may offer to install add-ons.

find_program(QUENDRA_WINE wine REQUIRED)
find_program(QUENDRA_WINEBOOT wineboot REQUIRED)
find_program(QUENDRA_WINESERVER wineserver REQUIRED)

set(QUENDRA_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# Silent, without add-on installers, and never on the caller's display.
set(QUENDRA_WINE_ENV
    WINEPREFIX=${QUENDRA_WINEPREFIX}
    WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml="
    --unset=DISPLAY
    --unset=WAYLAND_DISPLAY)

add_custom_command(
    OUTPUT ${QUENDRA_WINEPREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -E env ${QUENDRA_WINE_ENV} ${QUENDRA_WINEBOOT} -i
    COMMAND ${CMAKE_COMMAND} -E env ${QUENDRA_WINE_ENV} ${QUENDRA_WINESERVER} -w
    COMMENT "Creating the Wine prefix for the Windows tests"
    VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${QUENDRA_WINEPREFIX}/system.reg)

# Every program target made after this runs through Wine in that prefix: the
# tests and their discovery by ctest alike.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${QUENDRA_WINE_ENV} ${QUENDRA_WINE})

# GoogleTest from the sources of Debian's googletest package.
set(QUENDRA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUENDRA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
