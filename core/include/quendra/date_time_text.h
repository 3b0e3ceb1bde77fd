// Date-time values as text, after a pattern.
//
// Patterns are read left to right; ASCII letter runs are tokens, everything
// else is copied. Examples at 2005-01-07 13:05:09 with ":" as time separator:
//
//   DateTimeToText("d", v)         -> "7"
//   DateTimeToText("h:m", v)       -> "13:5"     (m after h means minutes)
//   DateTimeToText("hh.dd.mm", v)  -> "13.07.01" (d in between: m is the month)
//   DateTimeToText("h AM/PM", v)   -> "1 PM"
//   DateTimeToText("'Tag' d", v)   -> "Tag 7"
//   DateTimeToText("", v)          -> ShortDatePattern, then " " and
//                                     LongTimePattern unless the time is 00:00:00
//
// The result holds at most kMaxDateTimeText bytes, never half a UTF-8
// character. A value that cannot be split raises the error of SplitDateTime at
// the first token that needs it.
#pragma once

#include <cstddef>
#include <string>

#include "quendra/date_time.h"

namespace quendra {

inline constexpr std::size_t kMaxDateTimeText = 256;

std::string DateTimeToText(const std::string& pattern, TDateTime value);

// The same text appended to `out`. A caller that renders value after value
// into one string it clears in between allocates nothing for them once the
// string has grown to the longest text.
void AppendDateTimeText(const std::string& pattern, TDateTime value, std::string& out);

}  // namespace quendra
