# Windows test programs run under Wine, in a prefix of their own inside the
# build tree. The prefix is made at build time, so that no test ever starts
# Wine on a prefix that does not exist yet: tests started in parallel would
# race to create it, and a first start may offer to install add-ons.

find_program(QUENDRA_WINE wine REQUIRED)
find_program(QUENDRA_WINEBOOT wineboot REQUIRED)
find_program(QUENDRA_WINESERVER wineserver REQUIRED)

# Silent, without add-on installers, and never on the caller's display.
set(QUENDRA_WINE_QUIET
    WINEDEBUG=-all
    "WINEDLLOVERRIDES=mscoree,mshtml="
    --unset=DISPLAY
    --unset=WAYLAND_DISPLAY)

# A Wine prefix in the build tree, made by the target `target`; `env_var`
# receives the environment (for `cmake -E env`) that runs Wine in it.
# The test fixture of the same name keeps one wineserver running in the
# prefix while the tests that require it run (wine-server.sh tells why).
function(quendra_wine_prefix target directory env_var)
    set(env WINEPREFIX=${directory} ${QUENDRA_WINE_QUIET})
    add_custom_command(
        OUTPUT ${directory}/system.reg
        COMMAND ${CMAKE_COMMAND} -E env ${env} ${QUENDRA_WINEBOOT} -i
        COMMAND ${CMAKE_COMMAND} -E env ${env} ${QUENDRA_WINESERVER} -w
        COMMENT "Creating the Wine prefix ${directory}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${directory}/system.reg)
    set(server ${CMAKE_COMMAND} -E env ${env} sh ${PROJECT_SOURCE_DIR}/cmake/wine-server.sh)
    add_test(NAME ${target}.server_start COMMAND ${server} start)
    add_test(NAME ${target}.server_stop COMMAND ${server} stop)
    set_tests_properties(${target}.server_start PROPERTIES FIXTURES_SETUP ${target} TIMEOUT 120)
    set_tests_properties(${target}.server_stop PROPERTIES FIXTURES_CLEANUP ${target} TIMEOUT 120)
    set(${env_var} ${env} PARENT_SCOPE)
endfunction()

quendra_wine_prefix(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix QUENDRA_WINE_ENV)
# What every test run through the emulator below needs.
set(QUENDRA_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine_prefix)

# Every program target made after this runs through Wine in that prefix: the
# tests and their discovery by ctest alike.
# Each through wine-run.sh, which starts a program again that Wine could not
# start (the script tells how that is told apart from a failure).
set(QUENDRA_WINE_RUN sh ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${QUENDRA_WINE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${QUENDRA_WINE_ENV} ${QUENDRA_WINE_RUN})

# GoogleTest from the sources of Debian's googletest package.
set(QUENDRA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUENDRA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
