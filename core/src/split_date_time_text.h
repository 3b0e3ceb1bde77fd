// DateTimeToText for a value that is already split, and for a pattern seen
// for the first time.
#pragma once

#include <string>
#include <string_view>

#include "quendra/date_time.h"

namespace quendra::detail {

// A command that renders one value in several patterns splits it once
// instead of once per text; the result is the same as
// DateTimeToText(pattern, value) for the value that gave `split`.
std::string SplitDateTimeToText(std::string_view pattern, const TSplitDateTime& split);

// DateTimeToText reading the pattern afresh, past the programs kept for the
// patterns seen before: what the first call with a pattern gives.
std::string DateTimeToTextFirstSeen(std::string_view pattern, TDateTime value);

}  // namespace quendra::detail
