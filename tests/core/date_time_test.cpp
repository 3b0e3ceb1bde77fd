/*
 * Checks the arithmetic between calendar fields and day numbers, where 0 is 30 December 1899 and
 * the fraction is the time of day. CalendarToDateTime is tested alone first, then SplitDateTime on
 * ordinary values, rounding limits and ranges, and a walk over 9999 years runs one into the other.
 * The last part turns readings of the local clock into day numbers through
 * detail::DateTimeFromClock. For negative values the whole part is the day and the fraction still
 * counts forwards, a rule many expected rows rest on.
 */
#include "quendra/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "local_clock.h"
#include "quendra/exceptions.h"

namespace quendra {
namespace {

// ---- CalendarToDateTime ---------------------------------------------------

TEST(CalendarToDateTime, GivesWholeDayNumbers) {
    struct Case {
        std::uint16_t year, month, day;
        TDateTime expected;
    };
    // 28 February 1900 is 60 and 1 March is 61, so 1900 has no leap day, while 1600 and 2000 have
    // one. Days before 30 December 1899 are negative.
    const Case cases[] = {
        {1970, 1, 1, 25569}, {1899, 12, 30, 0},       {1899, 12, 31, 1},    {1899, 12, 29, -1},
        {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {2000, 2, 29, 36585}, {1900, 3, 1, 61},
        {1900, 2, 28, 60},   {1600, 2, 29, -109512},  {2005, 1, 7, 38359},  {1, 12, 31, -693229},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(CalendarToDateTime(c.year, c.month, c.day), c.expected);
    }
}

// The casts here do the narrowing, because the function takes 16-bit fields; conversion to an
// unsigned type is modulo 65536. So 65537 becomes year 1 and gives kFirstDate.
TEST(CalendarToDateTime, TakesTheLow16BitsOfAWiderYear) {
    const long wide_year = 67506;  // 67506 - 65536 = 1970
    EXPECT_EQ(CalendarToDateTime(static_cast<std::uint16_t>(wide_year), 1, 1), 25569);
    EXPECT_EQ(CalendarToDateTime(static_cast<std::uint16_t>(65537), 1, 1), kFirstDate);
}

TEST(CalendarToDateTime, RejectsInvalidDates) {
    struct Case {
        std::uint16_t year, month, day;
    };
    // 1900 and 2100 are divisible by 100 but not by 400, so 29 February is refused. The last row
    // turns -1 into 65535, which lies above the highest year, 9999.
    const Case cases[] = {
        {1900, 2, 29},
        {2100, 2, 29},
        {2001, 2, 29},
        {0, 1, 1},
        {10000, 1, 1},
        {2000, 0, 1},
        {2000, 13, 1},
        {2000, 1, 0},
        {2000, 4, 31},
        {2000, 1, 32},
        {static_cast<std::uint16_t>(-1), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        try {
            CalendarToDateTime(c.year, c.month, c.day);
            // Reached only if the call returns. An error of another kind passes the handler below
            // and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Ungültiges Argument zum Codieren des Datums");
        }
    }
}

// ---- SplitDateTime --------------------------------------------------------

struct Split {
    // The weekday runs from 1 for Sunday to 7 for Saturday; day 0 is a Saturday. The rows fill
    // these fields by position, so their order must not change.
    int year, month, day, weekday, hour, minute, second, millisecond;
};

Split ToSplit(const TSplitDateTime& s) {
    return {s.year, s.month, s.day, s.weekday, s.hour, s.minute, s.second, s.millisecond};
}

// Compares field by field, without stopping, so that one run shows each field that is off.
void ExpectSplit(const TSplitDateTime& actual, const Split& expected) {
    const Split a = ToSplit(actual);
    EXPECT_EQ(a.year, expected.year);
    EXPECT_EQ(a.month, expected.month);
    EXPECT_EQ(a.day, expected.day);
    EXPECT_EQ(a.weekday, expected.weekday);
    EXPECT_EQ(a.hour, expected.hour);
    EXPECT_EQ(a.minute, expected.minute);
    EXPECT_EQ(a.second, expected.second);
    EXPECT_EQ(a.millisecond, expected.millisecond);
}

// Milliseconds are a double so that a row can ask for 999.6. The date must not be negative: the
// time is added, but below zero a later time means a smaller number.
TDateTime At(TDateTime date, int hour, int minute, int second, double ms) {
    return date + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
}

TEST(SplitDateTime, SplitsDateAndTime) {
    struct Case {
        const char* name;
        TDateTime value;
        Split expected;
    };
    // -1.25 is day -1 at 06:00, not six hours before day -1. 999.6 ms after 23:59:59 rounds to a
    // full day and carries into the date. Below zero the carry goes away from zero: -0.99999999999
    // becomes day -1, 29 December.
    const Case cases[] = {
        {"zero", 0, {1899, 12, 30, 7, 0, 0, 0, 0}},
        {"epoch plus one hour", 25569 + 1.0 / 24, {1970, 1, 1, 5, 1, 0, 0, 0}},
        {"noon", 0.5, {1899, 12, 30, 7, 12, 0, 0, 0}},
        {"-1.25", -1.25, {1899, 12, 29, 6, 6, 0, 0, 0}},
        {"-0.25 is the day of +0.25", -0.25, {1899, 12, 30, 7, 6, 0, 0, 0}},
        {"-2.75", -2.75, {1899, 12, 28, 5, 18, 0, 0, 0}},
        {"first date", -693593, {1, 1, 1, 2, 0, 0, 0, 0}},
        {"last date", 2958465.5, {9999, 12, 31, 6, 12, 0, 0, 0}},
        {"year 10000", 2958466, {10000, 1, 1, 7, 0, 0, 0, 0}},
        {"last day of 65535", 23242572, {65535, 12, 31, 3, 0, 0, 0, 0}},
        {"13:05:09.123", At(38359, 13, 5, 9, 123), {2005, 1, 7, 6, 13, 5, 9, 123}},
        {"0.4 ms after midnight", At(25569, 0, 0, 0, 0.4), {1970, 1, 1, 5, 0, 0, 0, 0}},
        {"0.6 ms after midnight", At(25569, 0, 0, 0, 0.6), {1970, 1, 1, 5, 0, 0, 0, 1}},
        {"23:59:59.9996 is next midnight",
         At(25569, 23, 59, 59, 999.6),
         {1970, 1, 2, 6, 0, 0, 0, 0}},
        {"23:59:59.9994 stays", At(25569, 23, 59, 59, 999.4), {1970, 1, 1, 5, 23, 59, 59, 999}},
        {"negative rounds into day -1", -0.99999999999, {1899, 12, 29, 6, 0, 0, 0, 0}},
        // 1/2048 day is exactly 42187.5 ms, 3/2048 exactly 126562.5 ms: ties to even.
        {"tie rounds up to even", 1.0 / 2048, {1899, 12, 30, 7, 0, 0, 42, 188}},
        {"tie rounds down to even", 3.0 / 2048, {1899, 12, 30, 7, 0, 2, 6, 562}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSplit(SplitDateTime(c.value), c.expected);
    }
}

// The product with 86400000 is rounded to 64 bits before it is rounded to
// milliseconds. Each of these values lies so close to a half millisecond that
// the first rounding decides the second: a single exact rounding would give
// the millisecond before or after the one shown.
TEST(SplitDateTime, RoundsTheExtendedProductBeforeTheMilliseconds) {
    struct Case {
        TDateTime value;
        Split expected;
    };
    // Hexadecimal literals fix every bit of the double. A decimal literal with too few digits
    // could give a neighbouring value that no longer lies close enough to the half millisecond.
    const Case cases[] = {
        {0x1.8f85177e794efp+14, {1970, 1, 1, 5, 6, 33, 2, 310}},
        {0x1.8f8644320f8a6p+14, {1970, 1, 1, 5, 13, 35, 54, 0}},
        {-0x1.52ab33daa39d9p+19, {1, 1, 1, 2, 14, 53, 25, 960}},
        {-0x1.52ab26c6e3138p+19, {1, 1, 1, 2, 5, 4, 57, 636}},
        {0x1.69240e4c7189cp+21, {9999, 12, 31, 6, 18, 53, 44, 960}},
        {0x1.69240c7f69c49p+21, {9999, 12, 31, 6, 13, 29, 35, 242}},
        {0x1.f040857361ff6p+1, {1900, 1, 2, 3, 21, 2, 50, 124}},
        {0x1.f29a7b495c627p+1, {1900, 1, 2, 3, 21, 29, 17, 324}},
        {-0x1.98da7298d3892p+0, {1899, 12, 29, 6, 14, 19, 47, 992}},
        {-0x1.0507b495c6270p+0, {1899, 12, 29, 6, 0, 28, 17, 658}},
        {0x1.55cc05899bd86p+19, {3816, 7, 13, 7, 4, 9, 11, 342}},
        {0x1.55cc1e83ab62cp+19, {3816, 7, 13, 7, 22, 53, 8, 702}},
        {0x1.3881da79b0ffbp+15, {2009, 7, 6, 2, 22, 14, 27, 716}},
        {0x1.38804c1907c53p+15, {2009, 7, 6, 2, 3, 34, 1, 500}},
        // Tiny values, a denormal among them, round to midnight of day 0.
        {-0.0, {1899, 12, 30, 7, 0, 0, 0, 0}},
        {0x1p-1074, {1899, 12, 30, 7, 0, 0, 0, 0}},
        {-0x1p-1074, {1899, 12, 30, 7, 0, 0, 0, 0}},
        {1e-9, {1899, 12, 30, 7, 0, 0, 0, 0}},
        // 2^-27 day is 0.64 ms, 2^-28 day 0.32 ms; a negative time counts forwards.
        {0x1p-27, {1899, 12, 30, 7, 0, 0, 0, 1}},
        {0x1p-28, {1899, 12, 30, 7, 0, 0, 0, 0}},
        {-0x1p-27, {1899, 12, 30, 7, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ExpectSplit(SplitDateTime(c.value), c.expected);
    }
}

// The first valid day is -693593. For earlier days year, month, day and weekday are all 0, yet the
// time of day is still split: -693594.5 gives 12:00.
TEST(SplitDateTime, GivesZeroDatePartsBeforeTheFirstDay) {
    struct Case {
        TDateTime value;
        Split expected;
    };
    const Case cases[] = {
        {-693594, {0, 0, 0, 0, 0, 0, 0, 0}},       {-693594.5, {0, 0, 0, 0, 12, 0, 0, 0}},
        {-693595.75, {0, 0, 0, 0, 18, 0, 0, 0}},   {-1e9 - 0.25, {0, 0, 0, 0, 6, 0, 0, 0}},
        {-4294967295.0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ExpectSplit(SplitDateTime(c.value), c.expected);
    }
}

// Past 65535 the year keeps its low 16 bits; the 400-year cycle of 146097 days
// (a whole number of weeks) moves the year by 400 and keeps everything else.
TEST(SplitDateTime, WrapsYearsPast65535To16Bits) {
    // A fraction that stays exact at 4e9 days, where a double resolves only ~0.1 s.
    const TDateTime base = 25569.75;  // 1970-01-01 18:00, Thursday
    // One cycle ends in 2370 and does not wrap. 159 cycles end in 65570, just past the limit, and
    // give year 34. 29392 cycles come to 4294108593 days, close below the 2^32 days at which
    // splitting fails.
    for (double cycles : {1.0, 200.0, 159.0, 20000.0, 29392.0}) {
        SCOPED_TRACE(cycles);
        const TDateTime value = base + cycles * 146097;
        const int year = static_cast<int>((1970 + 400 * static_cast<long long>(cycles)) % 65536);
        ExpectSplit(SplitDateTime(value), {year, 1, 1, 5, 18, 0, 0, 0});
    }
    // The day after 31 December 65535. Year 0 comes from the wrap here, so month, day and weekday
    // are still filled, unlike before the first day.
    ExpectSplit(SplitDateTime(23242573), {0, 1, 1, 4, 0, 0, 0, 0});  // 1 January 65536
}

TEST(SplitDateTime, RejectsValuesBeyondTheMillisecondCount) {
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            1.1e11,
                            -1.1e11,
                            1e300};
    for (double value : cases) {
        SCOPED_TRACE(value);
        EXPECT_THROW(SplitDateTime(value), EInvalidOp);
    }
}

TEST(SplitDateTime, FailsFrom2To32WholeDays) {
    // 1e11 days are 8.64e18 ms, which still fits 64 bits, so this value passes the millisecond
    // limit and fails on the number of whole days instead.
    const double cases[] = {4294967296.0, -4294967296.0, 5e9, 1e11};
    for (double value : cases) {
        SCOPED_TRACE(value);
        try {
            SplitDateTime(value);
            ADD_FAILURE() << "no error";
        } catch (const EIntOverflow& e) {
            EXPECT_STREQ(e.what(), "Integerüberlauf");
        }
    }
    // 4294967295 is the highest number of whole days accepted, in either direction; the fraction
    // does not count towards it.
    EXPECT_NO_THROW(SplitDateTime(4294967295.5));
    EXPECT_NO_THROW(SplitDateTime(-4294967295.5));
}

// Every day of the years 1 to 9999, against a plain day-by-day calendar.
TEST(SplitDateTime, RoundTripsEveryDayOfTheYears1To9999) {
    // The month lengths and the leap rule are written out here again, so that the expected dates
    // do not depend on the code under test.
    const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    TDateTime expected_value = kFirstDate;
    int expected_weekday = 2;  // 1 January 0001 is a Monday
    for (int year = 1; year <= 9999; ++year) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int length = kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= length; ++day) {
                const TDateTime value = CalendarToDateTime(static_cast<std::uint16_t>(year),
                                                           static_cast<std::uint16_t>(month),
                                                           static_cast<std::uint16_t>(day));
                const TSplitDateTime s = SplitDateTime(value);
                // One condition for all fields keeps the loop quick over about 3.65 million days.
                // FAIL returns from the test, so only the first wrong day is reported, not every
                // day after it.
                if (value != expected_value || s.year != year || s.month != month || s.day != day ||
                    s.weekday != expected_weekday || s.hour != 0) {
                    FAIL() << year << "-" << month << "-" << day << " gave " << value << " -> "
                           << s.year << "-" << s.month << "-" << s.day << " weekday " << s.weekday
                           << ", expected " << expected_value << " weekday " << expected_weekday;
                }
                // Adding 1 to a double stays exact at this size, so the value can be compared with
                // !=.
                expected_value += 1;
                // 7 % 7 + 1 is 1, so Sunday follows Saturday.
                expected_weekday = expected_weekday % 7 + 1;
            }
        }
    }
    // The counter stands one past the last day after the loop. This confirms the total number of
    // days as well as each single step.
    EXPECT_EQ(expected_value, kLastDate + 1);
}

// ---- The local clock's reading --------------------------------------------------

TEST(DateTimeFromClock, GivesTheReadingToTheMillisecond) {
    // The time of day is rounded to a double first, then the sum.
    auto expected = [](long double date, long double ms) {
        // The inner cast is the first of the two roundings. Without it the sum would be rounded
        // once, and its last bit could differ.
        return static_cast<double>(date + static_cast<double>(ms / 86400000.0L));
    };
    // 19:23:10.250 is 69790 seconds and 250 ms, thus 69790250 ms.
    EXPECT_EQ(detail::DateTimeFromClock({2005, 1, 7, 19, 23, 10, 250}), expected(38359, 69790250));
    EXPECT_EQ(detail::DateTimeFromClock({1, 1, 1, 0, 0, 0, 0}), -693593.0);
    EXPECT_EQ(detail::DateTimeFromClock({9999, 12, 31, 23, 59, 59, 999}),
              expected(2958465, 86399999));
}

TEST(DateTimeFromClock, RejectsReadingsOutOfRange) {
    struct Case {
        detail::LocalClockReading reading;
        const char* message;
    };
    const char* const date = "Ungültiges Argument zum Codieren des Datums";
    const char* const time = "Ungültiges Argument zum Codieren der Uhrzeit";
    // The message shows which half of the reading was refused, date or time. Each upper limit is
    // tested with the first value beyond it: hour 24, minute 60, second 60 and millisecond 1000.
    // Second 60 is refused too, so a leap second does not pass.
    const Case cases[] = {
        {{0, 1, 1, 0, 0, 0, 0}, date},     {{10000, 1, 1, 0, 0, 0, 0}, date},
        {{67506, 1, 1, 0, 0, 0, 0}, date},  // not wrapped to 1970 through 16 bits
        {{2005, 13, 1, 0, 0, 0, 0}, date}, {{2005, 0, 1, 0, 0, 0, 0}, date},
        {{2005, 2, 29, 0, 0, 0, 0}, date}, {{2005, 1, -1, 0, 0, 0, 0}, date},
        {{2005, 1, 7, 24, 0, 0, 0}, time}, {{2005, 1, 7, 0, 60, 0, 0}, time},
        {{2005, 1, 7, 0, 0, 60, 0}, time}, {{2005, 1, 7, 0, 0, 0, 1000}, time},
        {{2005, 1, 7, -1, 0, 0, 0}, time},
    };
    for (const Case& c : cases) {
        const detail::LocalClockReading& r = c.reading;
        SCOPED_TRACE(testing::Message()
                     << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":" << r.minute
                     << ":" << r.second << "." << r.millisecond);
        try {
            detail::DateTimeFromClock(r);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace quendra
