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

// Day number [1, 2^33) -> date; the year is not bounded by 9999. Each step
// is one multiplication and a shift: the year of the century from its day
// scaled by 4 (a century has 36524.25 days on average, a year 365.25), the
// month and day from the day of the year by a line of slope 2141 / 65536
// (about 1 / 30.6, the length of a month from March on).
constexpr TCivilDate CivilFromDayNumber(std::int64_t day_number) {
    // 4 * (days from 1 March 0000) + 3: [1227, 2^35 + 1223)
    const std::uint64_t scaled =
        4 * static_cast<std::uint64_t>(day_number + kDaysFromMarchZero) + 3;
    const std::uint64_t century = scaled / kDaysPer400Years;  // [0, 235191]
    const auto day_of_century =
        static_cast<std::uint32_t>(scaled % kDaysPer400Years) / 4;  // [0, 36524]
    const std::uint64_t year_scaled = std::uint64_t{2939745} * (4 * day_of_century + 3);
    const auto year_of_century = static_cast<std::uint32_t>(year_scaled >> 32);  // [0, 99]
    const std::uint32_t day_of_year =
        static_cast<std::uint32_t>(year_scaled) / 2939745 / 4;  // [0, 365]
    const std::uint32_t month_scaled = 2141 * day_of_year + 197913;
    const std::uint32_t month = month_scaled >> 16;                // [3, 14], March is 3
    const std::uint32_t day = (month_scaled & 0xFFFF) / 2141 + 1;  // [1, 31]
    const bool next_year = day_of_year >= 306;                     // January or February
    const auto year = static_cast<std::int64_t>(100 * century + year_of_century);
    return {year + (next_year ? 1 : 0), next_year ? month - 12 : month, day};  // [1, 23518892]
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
