// The two commands of Quendra, on texts alone.
//
// With "," as decimal separator, "dd.MM.yyyy" as short date pattern and
// "hh:mm:ss" as long time pattern:
//
//   ConvertTimestampToDate("1105122190", "1")
//     -> {"7", "1", "2005", "19", "23", "10", "07.01.2005 19:23:10"}
//   ConvertDateToTimestamp("7", "1", "2005", "19", "23", "10", "1")
//     -> "1105122190"
//
// The offset counts the hours by which local time is ahead of universal time.
#pragma once

#include <array>
#include <string>

#include "quendra/date_time.h"
#include "quendra/extended.h"

namespace quendra {

// Day, month, year, hour, minute, second and the whole date and time.
std::array<std::string, 7> ConvertTimestampToDate(const std::string& timestamp,
                                                  const std::string& offset);

// The value whose texts ConvertTimestampToDate shows for a timestamp of
// `seconds` at an offset of `hours`: ((hours * 3600 + seconds) / 86400) + 25569,
// each step in extended precision, stored as a double. An instant before 30
// December 1899 comes back in the form whose split shows its own day and time
// (-2209168800 s is 29 December 1899 22:00). Raises EOverflow beyond the
// extended or the double range.
TDateTime TimestampToDateTime(Extended seconds, Extended hours);

std::string ConvertDateToTimestamp(const std::string& day, const std::string& month,
                                   const std::string& year, const std::string& hour,
                                   const std::string& minute, const std::string& second,
                                   const std::string& offset);

}  // namespace quendra
