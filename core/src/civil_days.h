// Proleptic Gregorian dates and day numbers, in closed form.
//
// A day number counts days from 1 January 0001 (day number 1); 30 December
// 1899, the zero of TDateTime, is day number 693594. Both directions work on
// the 400-year cycle of 146097 days, counted from 1 March of the year 0, so
// that the leap day is the last day of its year and every quantity below is
// non-negative for day numbers from 1 on.
//
//   DayNumberFromCivil(1, 1, 1)      -> 1
//   DayNumberFromCivil(1970, 1, 1)   -> 719163
//   CivilFromDayNumber(3652060)      -> 10000-01-01
#pragma once

#include <cstdint>

namespace quendra::detail {

struct TCivilDate {
    std::int64_t year;
    unsigned month;  // [1, 12]
    unsigned day;    // [1, 31]
};

// Days from 1 March 0000 to 1 January 0001, the day before day number 1.
inline constexpr std::int64_t kDaysFromMarchZero = 305;
inline constexpr std::int64_t kDaysPer400Years = 146097;

static_assert(kDaysPer400Years % 7 == 0, "a 400-year cycle keeps the weekdays");

constexpr bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned DaysInMonth(std::int64_t year, unsigned month) {
    constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// A valid date of the years 1 to 9999 -> day number [1, 3652059].
constexpr std::int32_t DayNumberFromCivil(std::int32_t year, unsigned month, unsigned day) {
    const std::int32_t y = year - (month <= 2 ? 1 : 0);          // [0, 9999], March-based
    const std::int32_t era = y / 400;                            // [0, 24]
    const unsigned yoe = static_cast<unsigned>(y - era * 400);   // [0, 399]
    const unsigned mp = month > 2 ? month - 3 : month + 9;       // [0, 11], March is 0
    const unsigned doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * static_cast<std::int32_t>(kDaysPer400Years) + static_cast<std::int32_t>(doe) -
           static_cast<std::int32_t>(kDaysFromMarchZero);  // [1, 3652059]
}

// Day number [1, 2^33) -> date; the year is not bounded by 9999.
constexpr TCivilDate CivilFromDayNumber(std::int64_t day_number) {
    const std::int64_t z = day_number + kDaysFromMarchZero;              // [306, 2^33 + 305)
    const std::int64_t era = z / kDaysPer400Years;                       // [0, 58797]
    const auto doe = static_cast<unsigned>(z - era * kDaysPer400Years);  // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                           // [0, 11], March is 0
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;                 // [1, 31]
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;                  // [1, 12]
    const std::int64_t year = era * 400 + yoe + (month <= 2 ? 1 : 0);  // [1, 23518892]
    return {year, month, day};
}

static_assert(DayNumberFromCivil(1, 1, 1) == 1);
static_assert(DayNumberFromCivil(1899, 12, 30) == 693594);
static_assert(DayNumberFromCivil(1970, 1, 1) == 719163);
static_assert(DayNumberFromCivil(9999, 12, 31) == 3652059);
static_assert(CivilFromDayNumber(1).year == 1 && CivilFromDayNumber(1).month == 1);
static_assert(CivilFromDayNumber(719163).year == 1970 && CivilFromDayNumber(719163).day == 1);
static_assert(CivilFromDayNumber(730179).month == 2 && CivilFromDayNumber(730179).day == 29);
static_assert(CivilFromDayNumber(3652060).year == 10000);

}  // namespace quendra::detail
