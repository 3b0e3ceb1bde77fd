// DateTimeToText for a value that is already split. A command that renders one
// value in several patterns splits it once instead of once per text; the
// result is the same as DateTimeToText(pattern, value) for the value that
// gave `split`.
#pragma once

#include <string>
#include <string_view>

#include "quendra/date_time.h"

namespace quendra::detail {

std::string SplitDateTimeToText(std::string_view pattern, const TSplitDateTime& split);

}  // namespace quendra::detail
