// The core's hot operations, each beside the C library calls it would otherwise
// be replaced with, over the same fixed spread of inputs. Compare each pair as
// a ratio: the machines are shared and absolute times drift.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "core_operations.h"

namespace {

void Run(benchmark::State& state, const quendra::bench::Operation* operation) {
    operation->set_up();
    std::size_t i = 0;
    for (auto _ : state) operation->run(i++);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    const quendra::bench::Operation* operations = quendra::bench::Operations(count);
    for (std::size_t k = 0; k < count; ++k) {
        benchmark::RegisterBenchmark(("BM_" + std::string(operations[k].name)).c_str(), Run,
                                     &operations[k]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
