# cmake --install puts the program, its manual page and its completion script
# where Debian looks for them.
# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
        --component quendra-convert
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/quendra-convert share/man/man1/quendra-convert.1
        share/bash-completion/completions/quendra-convert)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/quendra-convert -f 0
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^1\t1\t1970\t0\t0\t0\t")
    message(FATAL_ERROR "the installed program does not run: ${status} ${out}")
endif()
