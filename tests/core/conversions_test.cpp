/*
 * Checks the conversions between Unix timestamps and date texts in both directions, down to the
 * kind and wording of each error. The tests share one fixture, which puts German settings into the
 * global RegionalFormats and restores the earlier ones afterwards, so a test may change the global
 * as it likes. Tables of rows run through ConvertTimestampToDate or, by way of ToTimestamp,
 * through ConvertDateToTimestamp, while ExpectError wraps the calls that must fail. A random round
 * trip at the end holds the two directions against each other.
 */
#include "quendra/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "quendra/date_time_text.h"
#include "quendra/exceptions.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace quendra {
namespace {

using Texts = std::array<std::string, 7>;

// The German settings the examples assume: "," as decimal separator, a
// 24-hour clock with leading zeros.
class ConversionTest : public ::testing::Test {
  protected:
    // The global is saved before it is reset. Starting from a fresh TRegionalFormats keeps fields
    // not named here from carrying over what the global held before.
    void SetUp() override {
        saved_ = RegionalFormats;
        RegionalFormats = TRegionalFormats{};
        // Governs input and output alike: "5,5" is read as an offset, and "1105125789,64" is
        // written as a result.
        RegionalFormats.DecimalSeparatorChar = ',';
        RegionalFormats.DateSeparatorChar = '.';
        RegionalFormats.TimeSeparatorChar = ':';
        // The seventh text joins this pattern and the long time pattern, as in "07.01.2005
        // 19:23:10".
        RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        RegionalFormats.LongTimePattern = "hh:mm:ss";
        RegionalFormats.ShortTimePattern = "hh:mm";
    }
    void TearDown() override { RegionalFormats = saved_; }

  private:
    TRegionalFormats saved_;
};

// Passes only if the command raises Kind, or a type derived from it, with exactly this message.
// The handler for Kind has to stand before the one for Exception: handlers are tried in order, and
// the base type would catch the wanted error first. Errors outside both types leave the function
// and fail the test through the framework.
template <typename Kind, typename F>
void ExpectError(F command, std::string_view message) {
    try {
        command();
        ADD_FAILURE() << "no error raised";
    } catch (const Kind& e) {
        EXPECT_EQ(std::string_view(e.what()), message);
    } catch (const Exception& e) {
        ADD_FAILURE() << "wrong kind " << e.ClassName() << ": " << e.what();
    }
}

// The expected texts are day, month, year, hour, minute, second and the whole date and time. Rows
// are filled by position.
struct ToDateCase {
    const char* timestamp;
    const char* offset;
    Texts expected;
};

using ConvertTimestampToDateTest = ConversionTest;

TEST_F(ConvertTimestampToDateTest, GivesTheSevenTexts) {
    // The offset is in hours and is added: 1105122190 is 12790 days and 66190 seconds, thus
    // 18:23:10, and offset 1 makes it 19:23:10. Fractions are rounded to milliseconds and then cut
    // to seconds: 10.9994 s gives 10.999 and shows 10, while 10.9996 s gives 11.000 and shows 11.
    // At midnight the whole text leaves out the time. Only the year is padded, to four digits, as
    // in "0001".
    const ToDateCase cases[] = {
        {"1105122190", "1", {"7", "1", "2005", "19", "23", "10", "07.01.2005 19:23:10"}},
        {"1105122190", "0", {"7", "1", "2005", "18", "23", "10", "07.01.2005 18:23:10"}},
        {"0", "0", {"1", "1", "1970", "0", "0", "0", "01.01.1970"}},
        {"-1", "0", {"31", "12", "1969", "23", "59", "59", "31.12.1969 23:59:59"}},
        {"2147483647", "0", {"19", "1", "2038", "3", "14", "7", "19.01.2038 03:14:07"}},
        {"-2147483648", "0", {"13", "12", "1901", "20", "45", "52", "13.12.1901 20:45:52"}},
        {"253402300799", "0", {"31", "12", "9999", "23", "59", "59", "31.12.9999 23:59:59"}},
        {"253402300800", "0", {"1", "1", "10000", "0", "0", "0", "01.01.10000"}},
        {"1105122190", "5,5", {"7", "1", "2005", "23", "53", "10", "07.01.2005 23:53:10"}},
        {"1105122190", "-5", {"7", "1", "2005", "13", "23", "10", "07.01.2005 13:23:10"}},
        {"1105122190", "-24", {"6", "1", "2005", "18", "23", "10", "06.01.2005 18:23:10"}},
        {"1105122190", "100", {"11", "1", "2005", "22", "23", "10", "11.01.2005 22:23:10"}},
        {"1105122190,5", "0", {"7", "1", "2005", "18", "23", "10", "07.01.2005 18:23:10"}},
        {"1105122190,9994", "0", {"7", "1", "2005", "18", "23", "10", "07.01.2005 18:23:10"}},
        {"1105122190,9996", "0", {"7", "1", "2005", "18", "23", "11", "07.01.2005 18:23:11"}},
        {" 86400 ", "+0", {"2", "1", "1970", "0", "0", "0", "02.01.1970"}},
        {"1105122190", "0,0001", {"7", "1", "2005", "18", "23", "10", "07.01.2005 18:23:10"}},
        // Whole days before 30 December 1899 and instants within them.
        {"-2209248000", "0", {"29", "12", "1899", "0", "0", "0", "29.12.1899"}},
        {"-2209168800", "0", {"29", "12", "1899", "22", "0", "0", "29.12.1899 22:00:00"}},
        {"-62135596800", "0", {"1", "1", "0001", "0", "0", "0", "01.01.0001"}},
        {"-62135596799", "0", {"1", "1", "0001", "0", "0", "1", "01.01.0001 00:00:01"}},
        // 0.4 ms before midnight of 29 December rounds into 30 December.
        {"-2209161600,0004", "0", {"30", "12", "1899", "0", "0", "0", "30.12.1899"}},
    };
    for (const ToDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.timestamp) + " at offset " + c.offset);
        EXPECT_EQ(ConvertTimestampToDate(c.timestamp, c.offset), c.expected);
    }
}

// The message quotes the text as it was given. The row with "abc" and "xyz" names "abc", so the
// timestamp is read before the offset. With a comma as separator a point is refused, also as a
// thousands mark in "1.000".
TEST_F(ConvertTimestampToDateTest, RejectsTextsThatAreNoNumbers) {
    const char* kPattern = " ist kein gültiger Gleitkommawert";
    struct Case {
        const char* timestamp;
        const char* offset;
        const char* named;
    };
    const Case cases[] = {
        {"", "0", ""},           {"1105122190.5", "0", "1105122190.5"},
        {"abc", "xyz", "abc"},   {"1105122190", "xyz", "xyz"},
        {"1.000", "0", "1.000"}, {"1e5000", "0", "1e5000"},
        {"1", "1 x", "1 x"},     {"1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timestamp);
        ExpectError<EConvertError>([&] { ConvertTimestampToDate(c.timestamp, c.offset); },
                                   "'" + std::string(c.named) + "'" + kPattern);
    }
}

// Numbers that can be read but not calculated with. 1e400 fits the 80-bit extended format but no
// double. 1e4929 fits too, until the 3600 seconds of an hour take it past about 1.19e4932. 1e16
// seconds are about 1.16e11 days, whose milliseconds, 1e19, exceed a signed 64-bit integer, hence
// the other error kind.
TEST_F(ConvertTimestampToDateTest, ArithmeticFaultsStopTheCommand) {
    ExpectError<EOverflow>([] { ConvertTimestampToDate("1e400", "0"); }, "Gleitkommaüberlauf");
    ExpectError<EOverflow>([] { ConvertTimestampToDate("-1e400", "0"); }, "Gleitkommaüberlauf");
    ExpectError<EOverflow>([] { ConvertTimestampToDate("1", "1e4929"); }, "Gleitkommaüberlauf");
    ExpectError<EInvalidOp>([] { ConvertTimestampToDate("1e16", "0"); },
                            "Ungültige Gleitkommaoperation");
    ExpectError<EInvalidOp>([] { ConvertTimestampToDate("-1e16", "0"); },
                            "Ungültige Gleitkommaoperation");
    // The next command after a fault runs normally.
    EXPECT_EQ(ConvertTimestampToDate("0", "0")[2], "1970");
}

TEST_F(ConvertTimestampToDateTest, FollowsTheDecimalSeparatorInForce) {
    // Changed on the global itself; TearDown undoes it for the tests that follow.
    RegionalFormats.DecimalSeparatorChar = '.';
    // 18:23 plus half an hour is 18:53, and index 4 is the minute.
    EXPECT_EQ(ConvertTimestampToDate("1105122190.9996", "0.5")[4], "53");
    ExpectError<EConvertError>([] { ConvertTimestampToDate("1,5", "0"); },
                               "'1,5' ist kein gültiger Gleitkommawert");
}

TEST_F(ConvertTimestampToDateTest, TimestampToDateTimeGivesTheValueTheTextsShow) {
    // 25569 is the day number of 1 January 1970. In the next two lines the offset completes the
    // sum: -86400 s plus 24 h is 0, and 1800 s plus half an hour is 3600 s, or 1/24 day.
    EXPECT_EQ(TimestampToDateTime(0, 0), 25569.0);
    EXPECT_EQ(TimestampToDateTime(-86400, 24), 25569.0);
    EXPECT_EQ(TimestampToDateTime(1800, 0.5L), 25569.0 + 1.0 / 24);
    // 22:00 on 29 December 1899: day -1, time of day counted forwards.
    EXPECT_EQ(TimestampToDateTime(-2209168800.0L, 0), static_cast<double>(-1 - 22.0L / 24));
    const char* const cases[][2] = {
        {"1105122190", "1"},       {"-1", "0"},           {"253402300800", "0"},
        {"1105122190,9996", "0"},  {"-2209168800", "0"},  {"-62135596799", "0"},
        {"-2209161600,0004", "0"}, {"1105122190", "5,5"},
    };
    // The number and the texts must agree after rounding as well, so each row renders the number
    // and compares it with the whole text and with the hour. ParseDecimal is given the same comma
    // texts as the conversion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const TDateTime value = TimestampToDateTime(ParseDecimal(c[0]), ParseDecimal(c[1]));
        EXPECT_EQ(DateTimeToText("", value), ConvertTimestampToDate(c[0], c[1])[6]);
        EXPECT_EQ(DateTimeToText("h", value), ConvertTimestampToDate(c[0], c[1])[3]);
    }
    // The L suffix matters: as plain double literals both values would be out of range before the
    // call.
    ExpectError<EOverflow>([] { TimestampToDateTime(1e400L, 0); }, "Gleitkommaüberlauf");
    ExpectError<EOverflow>([] { TimestampToDateTime(1, 1e4929L); }, "Gleitkommaüberlauf");
}

struct ToTimestampCase {
    Texts inputs;  // day, month, year, hour, minute, second, offset
    const char* expected;
};

// Spreads the array over the seven parameters, in the order noted at ToTimestampCase. Errors pass
// through, so ExpectError can wrap it.
std::string ToTimestamp(const Texts& in) {
    return ConvertDateToTimestamp(in[0], in[1], in[2], in[3], in[4], in[5], in[6]);
}

using ConvertDateToTimestampTest = ConversionTest;

TEST_F(ConvertDateToTimestampTest, GivesTheTimestampText) {
    // Here the offset is subtracted: 19:23:10 at offset 1 is 18:23:10 in UTC. Clock fields are
    // summed as seconds without a range check, so hour 25 of 7 January is 01:00 of the 8th and
    // hour -1 is 23:00 of the 6th. "$10" is hexadecimal, 16 hours. Offset 0,0001 is 0.36 s, which
    // leaves the fraction ,64 in the result. Year 67506 becomes 1970, and its 7 January is 6 *
    // 86400 = 518400.
    const ToTimestampCase cases[] = {
        {{"7", "1", "2005", "19", "23", "10", "1"}, "1105122190"},
        {{"7", "1", "2005", "23", "53", "10", "5,5"}, "1105122190"},
        {{"1", "1", "1970", "0", "0", "0", "0"}, "0"},
        {{"31", "12", "9999", "23", "59", "59", "0"}, "253402300799"},
        {{"1", "1", "1", "0", "0", "0", "0"}, "-62135596800"},
        {{"29", "12", "1899", "22", "0", "0", "0"}, "-2209168800"},
        {{"7", "1", "2005", "0", "0", "0", "-1"}, "1105059600"},
        {{"7", "1", "2005", "0", "0", "0", "24"}, "1104969600"},
        {{"7", "1", "2005", "0", "0", "0", "0,1"}, "1105055640"},
        {{"7", "1", "2005", "19", "23", "10", "0,0001"}, "1105125789,64"},
        {{"7", "1", "2005", "25", "0", "0", "0"}, "1105146000"},
        {{"7", "1", "2005", "-1", "0", "0", "0"}, "1105052400"},
        {{"7", "1", "2005", "$10", "0", "0", "0"}, "1105113600"},
        {{"7", "1", "2005", " 19", "23", "10", "1"}, "1105122190"},
        {{"7", "1", "2005", "0", "0", "0", "1e20"}, "-3,59999999999999E23"},
        {{"7", "1", "67506", "0", "0", "0", "0"}, "518400"},  // 67506 arrives as 1970
    };
    for (const ToTimestampCase& c : cases) {
        SCOPED_TRACE(c.inputs[0] + "." + c.inputs[1] + "." + c.inputs[2] + " " + c.inputs[3] + ":" +
                     c.inputs[4] + ":" + c.inputs[5] + " offset " + c.inputs[6]);
        EXPECT_EQ(ToTimestamp(c.inputs), c.expected);
    }
}

// The rows fix the reading order: day, month, year, then the clock, then the offset. Each of the
// first three rows repairs one more text, and the message moves on to the next.
TEST_F(ConvertDateToTimestampTest, FailsOnTheFirstBadTextInOrder) {
    const char* kInteger = " ist kein gültiger Integerwert";
    const char* kDecimal = " ist kein gültiger Gleitkommawert";
    struct Case {
        Texts inputs;
        std::string message;
    };
    // A trailing blank is refused in "19 ", although the table above accepts a leading one.
    // 2147483648 is one more than a signed 32-bit integer holds. The offset is read as a decimal,
    // so its message speaks of a Gleitkommawert.
    const Case cases[] = {
        {{"x", "y", "z", "a", "b", "c", "d"}, std::string("'x'") + kInteger},
        {{"7", "y", "z", "a", "b", "c", "d"}, std::string("'y'") + kInteger},
        {{"7", "1", "z", "a", "b", "c", "d"}, std::string("'z'") + kInteger},
        {{"7", "1", "2005", "", "0", "0", "0"}, std::string("''") + kInteger},
        {{"7", "1", "2005", "19 ", "0", "0", "0"}, std::string("'19 '") + kInteger},
        {{"7", "1", "2005", "abc", "0", "0", "xyz"}, std::string("'abc'") + kInteger},
        {{"7", "1", "2005", "1", "1,5", "0", "0"}, std::string("'1,5'") + kInteger},
        {{"7", "1", "2005", "1", "1", "2147483648", "0"}, std::string("'2147483648'") + kInteger},
        {{"7", "1", "2005", "1", "1", "1", "1.5"}, std::string("'1.5'") + kDecimal},
        {{"7", "1", "2005", "1", "1", "1", ""}, std::string("''") + kDecimal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectError<EConvertError>([&] { ToTimestamp(c.inputs); }, c.message);
    }
}

// The first row has a bad hour as well, yet the date error must come: the date is checked before
// the hour is read. Year 10000 fails here although the other direction can produce it.
TEST_F(ConvertDateToTimestampTest, RejectsInvalidDatesBeforeReadingTheClock) {
    const char* kMessage = "Ungültiges Argument zum Codieren des Datums";
    const Texts cases[] = {
        {"29", "2", "1900", "x", "0", "0", "0"}, {"0", "1", "2005", "0", "0", "0", "0"},
        {"1", "13", "2005", "0", "0", "0", "0"}, {"1", "1", "0", "0", "0", "0", "0"},
        {"1", "1", "10000", "0", "0", "0", "0"}, {"1", "1", "-1", "0", "0", "0", "0"},
    };
    for (const Texts& c : cases) {
        SCOPED_TRACE(c[0] + "." + c[1] + "." + c[2]);
        ExpectError<EConvertError>([&] { ToTimestamp(c); }, kMessage);
    }
}

TEST_F(ConvertDateToTimestampTest, OffsetBeyondTheExtendedRangeOverflows) {
    ExpectError<EOverflow>(
        [] {
            ToTimestamp({"7", "1", "2005", "0", "0", "0", "1e4929"});
        },
        "Gleitkommaüberlauf");
    // A valid call directly after the fault must succeed: 12790 days of 86400 s.
    EXPECT_EQ(ToTimestamp({"7", "1", "2005", "0", "0", "0", "0"}), "1105056000");
}

// The largest hour that fits is 596523, with 2147482800 seconds. One more gives 2147486400, and
// less 2^32 that is -2147480896. In the last case hour * 3600 and minute * 60 are multiples of
// 2^32 and vanish, so only the seconds remain.
TEST_F(ConvertDateToTimestampTest, ClockSecondsWrapWithoutCrashing) {
    // hour * 3600 leaves the 32-bit range: the sum wraps in two's complement.
    EXPECT_EQ(ToTimestamp({"1", "1", "1970", "596524", "0", "0", "0"}), "-2147480896");
    EXPECT_EQ(ToTimestamp({"1", "1", "1970", "596523", "0", "0", "0"}), "2147482800");
    EXPECT_EQ(ToTimestamp({"1", "1", "1970", "-2147483648", "-2147483648", "-2147483648", "0"}),
              "-2147483648");
}

// Unix to DateTime and back gives every whole-second timestamp back, at every
// whole-hour offset, over the years 1 to 9999.
TEST_F(ConversionTest, DateTimeToUnixInvertsUnixToDateTime) {
    const std::int64_t first = -62135596800;  // 0001-01-01 00:00:00
    const std::int64_t last = 253402300799;   // 9999-12-31 23:59:59
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int64_t> instants(first, last);
    std::uniform_int_distribution<int> offsets(-24, 24);
    for (int i = 0; i < 20000; ++i) {
        const int offset = offsets(random);
        const std::int64_t local = instants(random);
        // The local instant is drawn and the timestamp derived from it, not the reverse. Otherwise
        // an offset near either end could move the local date out of the years 1 to 9999, and the
        // way back would refuse it.
        const std::int64_t timestamp = local - offset * 3600;
        const std::string offset_text = std::to_string(offset);
        SCOPED_TRACE(std::to_string(timestamp) + " at offset " + offset_text);
        const Texts t = ConvertTimestampToDate(std::to_string(timestamp), offset_text);
        // Stops at the first mismatch instead of reporting up to 20000. The seventh text, t[6], is
        // not needed for the way back.
        ASSERT_EQ(ConvertDateToTimestamp(t[0], t[1], t[2], t[3], t[4], t[5], offset_text),
                  std::to_string(timestamp));
    }
}

}  // namespace
}  // namespace quendra
