// Runs a program as a child process with a given standard input, environment
// and arguments, and collects its standard output, standard error and exit
// status. posix_child_process.cpp and windows_child_process.cpp start it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendra_convert_test {

struct TChildResult {
    std::string out;
    std::string err;
    // The exit status, or on POSIX 128 + the signal that ended it.
    int status = -1;
};

struct TChildRun {
    std::vector<std::string> argv;  // argv[0] is the program's path
    // "NAME=value": the whole environment on POSIX; on Windows these replace
    // the variables of the test's own environment, which Wine needs.
    std::vector<std::string> environment;
    std::string_view input;
    // Closes the read end of standard output after this many bytes, as
    // `| head -c N` does; standard input is then fed only while it is read.
    std::size_t read_at_most = std::string::npos;
};

// Waits up to two minutes; a child that takes longer is killed and the result
// has status -1.
TChildResult RunChild(const TChildRun& run);

}  // namespace quendra_convert_test
