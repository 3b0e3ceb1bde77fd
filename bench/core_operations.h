// The core's hot operations and their C library baselines, one call each over
// a fixed spread of inputs. core_bench times them; core_calls counts their
// instructions under callgrind. Each baseline does the work of the figure it
// stands beside: the value is split (gmtime_r) wherever the core splits it.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendra::bench {

struct Operation {
    std::string_view name;
    // Runs the operation on input number i (any i; inputs repeat).
    void (*run)(std::size_t i);
    // Sets the regional settings the operation runs under.
    void (*set_up)();
};

// Figures first, then "Baseline_..." operations; see core_operations.cpp.
const Operation* Operations(std::size_t& count);

}  // namespace quendra::bench
