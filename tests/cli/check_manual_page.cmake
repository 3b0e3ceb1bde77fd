# man -l renders the page without a warning, with its sections and options.
# cmake -DPAGE=quendra-convert.1 -P check_manual_page.cmake
set(ENV{MANWIDTH} 80)
execute_process(COMMAND man --warnings -l ${PAGE}
    OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "man -l failed (${status}): ${warnings}")
endif()
if(NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l warned:\n${warnings}")
endif()
# Words wrap and justify differently with the width: compare with single spaces.
string(REGEX REPLACE "[ \n]+" " " text "${text}")
foreach(expected "NAME" "SYNOPSIS" "BATCHES" "PATTERNS" "EXIT STATUS" "--offset HOURS"
        "--fields" "--pattern PATTERN" "--unit UNIT" "--reverse" "--now" "--verbose"
        "Milliseconds before March 1973 (fewer than 12 digits) are therefore read as seconds")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the rendered page lacks \"${expected}\":\n${text}")
    endif()
endforeach()
