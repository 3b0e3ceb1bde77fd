// quendra-convert from its arguments to its exit status, on any platform.
#pragma once

#include <string>
#include <vector>

#include "streams.h"

namespace quendra_convert {

inline constexpr int kExitSuccess = 0;  // every conversion succeeded
inline constexpr int kExitFailure = 1;  // a conversion failed, or a stream
inline constexpr int kExitUsage = 2;    // the command line cannot be run

// `arguments` without the program name, as UTF-8. Loads the floating-point
// settings and the user's regional formats first.
int Run(const std::vector<std::string>& arguments, TConsole& console);

}  // namespace quendra_convert
