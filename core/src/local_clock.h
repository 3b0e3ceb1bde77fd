// The local wall clock as the platform reads it, and the TDateTime it gives.
// Each platform's file reads its clock into a LocalClockReading; the
// conversion and its range checks are the same everywhere.
#pragma once

#include "quendra/date_time.h"

namespace quendra::detail {

struct LocalClockReading {
    long long year;   // as the clock gives it; outside 1..9999 fails
    int month;        // 1..12
    int day;          // 1..31
    int hour;         // 0..23
    int minute;       // 0..59
    int second;       // 0..59; a leap second 60 fails
    int millisecond;  // 0..999
};

// Raises EConvertError for a date or a time of day out of range.
TDateTime DateTimeFromClock(const LocalClockReading& reading);

}  // namespace quendra::detail
