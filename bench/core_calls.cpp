// Runs one of the core_bench operations a given number of times inside
// MeasuredCalls, for callgrind to count its instructions per call:
//
//   valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect=MeasuredCalls core_calls DateTimeToText 2000
//
// A first call outside the measured ones fills what a program keeps between
// calls (the kept pattern programs, the C library's locale data).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core_operations.h"

extern "C" [[gnu::noinline]] void MeasuredCalls(const quendra::bench::Operation* operation,
                                                std::size_t calls) {
    for (std::size_t i = 0; i < calls; ++i) operation->run(i);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: core_calls OPERATION CALLS\n");
        return 2;
    }
    std::size_t count = 0;
    const quendra::bench::Operation* operations = quendra::bench::Operations(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (operations[k].name != std::string_view(argv[1])) continue;
        operations[k].set_up();
        operations[k].run(0);
        MeasuredCalls(&operations[k], std::strtoul(argv[2], nullptr, 10));
        return 0;
    }
    std::fprintf(stderr, "core_calls: no operation %s\n", argv[1]);
    return 2;
}
