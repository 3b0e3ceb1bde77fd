// Date-time values.
//
// A TDateTime is a double whose integral part counts days from 30 December
// 1899 and whose fraction is the time of day. For a negative value the
// integral part counts days backwards and the fraction's magnitude is still the
// time of day from that day's midnight:
//
//   0        -> 1899-12-30 00:00        25569    -> 1970-01-01 00:00
//   0.25     -> 1899-12-30 06:00        -0.25    -> 1899-12-30 06:00 (same day)
//   -1.25    -> 1899-12-29 06:00        2958465  -> 9999-12-31
//
// CalendarToDateTime(1970, 1, 1)  -> 25569
// CalendarToDateTime(1, 1, 1)     -> -693593
// CalendarToDateTime(1900, 2, 29) -> throws EConvertError
// SplitDateTime(25569 + 1.0 / 24) -> 1970-01-01 01:00:00.000, weekday 5 (Thursday)
#pragma once

#include <cstdint>

namespace quendra {

using TDateTime = double;

// Day number of 1 January 0001 and of 31 December 9999.
inline constexpr TDateTime kFirstDate = -693593;
inline constexpr TDateTime kLastDate = 2958465;

struct TSplitDateTime {
    std::uint16_t year;         // 1.. ; 0 before 1 January 0001
    std::uint16_t month;        // 1..12; 0 likewise
    std::uint16_t day;          // 1..31; 0 likewise
    std::uint16_t weekday;      // 1 (Sunday)..7 (Saturday); 0 likewise
    std::uint16_t hour;         // 0..23
    std::uint16_t minute;       // 0..59
    std::uint16_t second;       // 0..59
    std::uint16_t millisecond;  // 0..999
};

// Whole day number of a proleptic Gregorian date of the years 1 to 9999.
// Callers holding wider integers pass the low 16 bits. Raises EConvertError
// "Ungültiges Argument zum Codieren des Datums" for an invalid date.
TDateTime CalendarToDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// The local wall-clock time now, to the millisecond.
TDateTime CurrentDateTime();

// Whole seconds since 1970-01-01 00:00:00 UTC now, rounded down, from the
// system's UTC clock (no time zone involved).
std::int64_t UnixSecondsNow();

// Rounds the value once to whole milliseconds, then splits it. Raises
// EInvalidOp for NaN, infinity or a millisecond count beyond 64 bits, and
// EIntOverflow from 2^32 whole days on.
TSplitDateTime SplitDateTime(TDateTime value);

}  // namespace quendra
