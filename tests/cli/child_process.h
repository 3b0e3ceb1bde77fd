// Runs a program as a child process with a given standard input, environment
// and arguments, and collects its standard output, standard error and exit
// status.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quendra_convert_test {

struct TChildResult {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal that ended it
};

struct TChildRun {
    std::vector<std::string> argv;         // argv[0] is the program's path
    std::vector<std::string> environment;  // "NAME=value", the whole environment
    std::string_view input;
    // Closes the read end of standard output after this many bytes, as
    // `| head -c N` does; standard input is then fed only while it is read.
    std::size_t read_at_most = std::string::npos;
};

// Waits up to two minutes; a child that takes longer is killed and the result
// has status -1.
TChildResult RunChild(const TChildRun& run);

}  // namespace quendra_convert_test
