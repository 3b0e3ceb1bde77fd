# cmake --install puts the program where it belongs: on Debian with its manual
# page and its completion script where Debian looks for them, on Windows the
# program alone.
# cmake -DBUILD_DIR=... -DPREFIX=... -DFILES=a|b [-DRUNNER=wine|...] -P check_install.cmake
# FILES are the files expected, the first of them the program; RUNNER, when
# given, is the command that runs it (Wine, for a Windows program).
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" RUNNER "${RUNNER}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
        --component quendra-convert
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected ${FILES})
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed: ${installed}; expected: ${expected}")
endif()
list(GET FILES 0 program)
execute_process(COMMAND ${RUNNER} ${PREFIX}/${program} -f 0
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^1\t1\t1970\t0\t0\t0\t")
    message(FATAL_ERROR "the installed program does not run: ${status} ${out}")
endif()
