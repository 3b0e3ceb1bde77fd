/*
 * Prints the failed condition and its place to stderr, then aborts, so control never returns.
 */
#include "quendra_assert.h"

#include <cstdio>
#include <cstdlib>

namespace quendra::detail {

void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant violated: %s\n", file, line, condition);
    std::abort();
}

}  // namespace quendra::detail
