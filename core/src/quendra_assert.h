// QUENDRA_ASSERT(condition): checks an invariant of the core where the build
// turns the checks on (the CMake option QUENDRA_ASSERTIONS: the debug, asan
// and fuzz presets), so that the sanitizer runs and the fuzzers test it on
// every input. A violation is a fault of the core, not of its input: it
// reports the condition and aborts. Where the checks are off, the condition is
// still compiled but never evaluated.
#pragma once

namespace quendra::detail {

inline constexpr bool kAssertions = QUENDRA_ASSERTIONS;

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace quendra::detail

#define QUENDRA_ASSERT(condition)                                                                 \
    do {                                                                                          \
        if constexpr (::quendra::detail::kAssertions) {                                           \
            if (!(condition)) ::quendra::detail::AssertionFailed(#condition, __FILE__, __LINE__); \
        }                                                                                         \
    } while (false)
