/*
 * Renders date values through DateTimeToText and AppendDateTimeText and compares the results with
 * literal expected texts. The fixture puts default settings into the global RegionalFormats before
 * each test and restores the earlier ones after it, so a test may change them freely. Most tests
 * hand a table of cases to ExpectTexts, which reads whatever settings are in force at that moment.
 * A test that needs several settings therefore changes them between calls, and the order of those
 * statements matters.
 */
#include "quendra/date_time_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

namespace quendra {
namespace {

// Adds the time of day as a fraction of 86400000 milliseconds: 13:05:09.123 is 47109123 ms, about
// 0.54524 of a day. This only suits dates from 0 upwards, because below zero the size of the
// fraction is the time of day, so adding to it would move the clock backwards.
TDateTime At(TDateTime date, int hour, int minute, int second, int ms = 0) {
    return date + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
}

// Month 1, day 7, hour 13, minute 5 and second 9 all differ, so a token that reads the wrong field
// shows up in the text. All but the hour have one digit, which makes padding visible too.
const TDateTime kFriday = At(38359, 13, 5, 9, 123);  // 2005-01-07 13:05:09.123, a Friday
const TDateTime kMidnight = 38359;                   // 2005-01-07 00:00:00
const TDateTime kNaN = std::numeric_limits<double>::quiet_NaN();

// The pattern is only a borrowed pointer. Cases built from a temporary string with c_str() work
// because the temporary lives until the end of the whole ExpectTexts statement; a table stored in
// a variable first would be left with dangling pointers.
struct Case {
    const char* pattern;
    TDateTime value;
    std::string expected;
};

// Every test starts from the defaults and leaves RegionalFormats as it was.
class DateTimeToTextTest : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = RegionalFormats;
        RegionalFormats = TRegionalFormats{};
    }
    void TearDown() override { RegionalFormats = saved_; }

    // Checks each case through both entry points, so a new case covers returning and appending at
    // once. The trace names pattern and value, since a failure would otherwise point only at this
    // shared loop.
    static void ExpectTexts(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "pattern \"" << c.pattern << "\", value " << c.value);
            EXPECT_EQ(DateTimeToText(c.pattern, c.value), c.expected);
            // Appended, the text is the same, cut at the same place, and
            // what the string held before stays in front of it.
            std::string appended = "held\t";
            AppendDateTimeText(c.pattern, c.value, appended);
            EXPECT_EQ(appended, "held\t" + c.expected);
        }
    }

  private:
    TRegionalFormats saved_;
};

// Run length sets a minimum width and not a maximum: "yyyy" gives "0099" for year 99 but "10000"
// for the day after 9999-12-31, and "zz" gives "07" for 7 ms while "z" still gives all of 123. "y"
// and "yy" both keep two digits, and longer runs than a token knows act like its longest form.
// Value 0 is 30 December 1899, hence "30", "12" and "1899".
TEST_F(DateTimeToTextTest, RendersNumberTokens) {
    ExpectTexts({
        {"d", kFriday, "7"},
        {"dd", kFriday, "07"},
        {"m", kFriday, "1"},
        {"mm", kFriday, "01"},
        {"y", kFriday, "05"},
        {"yy", kFriday, "05"},
        {"yyy", kFriday, "2005"},
        {"yyyy", kFriday, "2005"},
        {"yyyyyy", kFriday, "2005"},
        {"h", kFriday, "13"},
        {"hh", kFriday, "13"},
        {"hhhh", kFriday, "13"},
        {"n", kFriday, "5"},
        {"nn", kFriday, "05"},
        {"nnn", kFriday, "05"},
        {"s", kFriday, "9"},
        {"ss", kFriday, "09"},
        {"sss", kFriday, "09"},
        {"z", kFriday, "123"},
        {"zzzz", kFriday, "123"},
        {"zz", At(0, 0, 0, 0, 7), "07"},
        {"zzz", At(0, 0, 0, 0, 7), "007"},
        {"zzz", kFriday, "123"},
        {"zzz", At(0, 0, 0, 0, 990), "990"},
        {"yyyy-mm-dd hh:nn:ss.zzz", kFriday, "2005-01-07 13:05:09.123"},
        {"yy/yyyy", CalendarToDateTime(1, 1, 1), "01/0001"},
        {"yyyy", CalendarToDateTime(9999, 12, 31), "9999"},
        {"D.M.Y H:N:S", kFriday, "7.1.05 13:5:9"},
        {"yyyy", 0, "1899"},
        {"d", 0, "30"},
        {"m", 0, "12"},
        {"yyyy", CalendarToDateTime(99, 3, 1), "0099"},
        {"yyyy", 2958466, "10000"},
        {"d.m.yyyy", 2958466, "1.1.10000"},
        {"yyyy", 23242572, "65535"},
        {"h", 0, "0"},
        {"hh:nn", 0, "00:00"},
    });
}

// Three letters give the short name and four the long one. A longer run of "m" is still one token,
// but "a" takes four letters at most, so the fifth in "aaaaa" is copied as text. Letters of mixed
// case form one token in "aAaA", unlike the runs of "d" and "m".
TEST_F(DateTimeToTextTest, RendersNames) {
    ExpectTexts({
        {"ddd", kFriday, "Fr"},
        {"dddd", kFriday, "Freitag"},
        {"mmm", kFriday, "Jan"},
        {"mmmm", kFriday, "Januar"},
        {"mmmmmm", kFriday, "Januar"},
        {"mmm", CalendarToDateTime(2005, 3, 1), "Mär"},
        {"aaa", kFriday, "Fr"},
        {"AAAA", kFriday, "Freitag"},
        {"aAaA", kFriday, "Freitag"},
        {"aaaaa", kFriday, "Freitaga"},
        {"dddd", 0, "Samstag"},
    });
}

// An "m" run means minutes only while the remembered previous letter is "h". In "hmM" the hour
// gives 13, "m" gives minute 5 and leaves "n" remembered, so "M" gives month 1: "1351".
TEST_F(DateTimeToTextTest, RendersMinutesAfterHours) {
    RegionalFormats.TimeSeparatorChar = ':';
    ExpectTexts({
        {"h:m", kFriday, "13:5"},
        {"hh:mm:ss", kFriday, "13:05:09"},
        {"m", kFriday, "1"},
        {"hh.dd.mm", kFriday, "13.07.01"},  // the "d" comes between
        {"H:M", kFriday, "13:5"},
        {"hM", kFriday, "135"},
        {"h m", kFriday, "13 5"},           // a space keeps the previous letter
        {"h'x'm", kFriday, "13x5"},         // so does quoted text
        {"h1m", kFriday, "1315"},           // and a digit
        {"hxm", kFriday, "13x1"},           // a copied letter does not
        {"hh:mm mm", kFriday, "13:05 01"},  // after minutes the previous letter is "n"
        {"hh:mmm", kFriday, "13:05"},       // minutes take at most two digits
        {"dD", kFriday, "77"},              // runs are same letter, same case
        {"mM", kFriday, "11"},
        {"hmM", kFriday, "1351"},
    });
}

// An hour token has to look ahead for a marker, because the marker usually follows the hour it
// changes. Hour 13 becomes 1, while 0 and 12 both become 12. In the case with mixed quotes the
// look-ahead takes the single quote as closing the double one, finds am/pm and picks the 12-hour
// clock; rendering closes a double quote only with another, so the rest is copied as text. "AM/PM"
// keeps the pattern's own letters, "AMPM" takes the regional text whatever its case.
TEST_F(DateTimeToTextTest, SwitchesToTheTwelveHourClock) {
    const TDateTime hour0 = At(38359, 0, 5, 0);
    const TDateTime hour12 = At(38359, 12, 0, 0);
    const TDateTime hour23 = At(38359, 23, 0, 0);
    ExpectTexts({
        {"h AM/PM", kFriday, "1 PM"},
        {"h am/pm", kFriday, "1 pm"},
        {"h Am/pM", kFriday, "1 pM"},
        {"h a/p", kFriday, "1 p"},
        {"h A/p", hour0, "12 A"},
        {"h ampm", hour0, "12 am"},
        {"h AMPM", kFriday, "1 pm"},
        {"h AM/PM", hour0, "12 AM"},
        {"h AM/PM", hour12, "12 PM"},
        {"hh AM/PM", hour23, "11 PM"},
        {"h AM/PM", At(38359, 11, 0, 0), "11 AM"},
        {"AM/PM h", kFriday, "PM 1"},       // a rendered marker switches later hours
        {"h h AM/PM", kFriday, "13 1 PM"},  // the look-ahead stops at the next "h"
        {"h a AM/PM", kFriday, "13 a PM"},  // and at the first "a" that is no marker
        {"h aaa AM/PM", kFriday, "13 Fr PM"},
        {"h 'AM/PM'", kFriday, "13 AM/PM"},       // a quoted marker is passed over
        {"h \"a' am/pm", kFriday, "1 a' am/pm"},  // either quote toggles the look-ahead's state
        {"h ampmx", kFriday, "1 pmx"},
        {"h 'x", kFriday, "13 x"},
    });
}

// The second case also shows that a marker before the hour switches the clock, with 13 padded to
// "01".
TEST_F(DateTimeToTextTest, UsesTheRegionalMarkerTexts) {
    RegionalFormats.TimeAmText = "vorm.";
    RegionalFormats.TimePmText = "午後";
    ExpectTexts({
        {"ampm h", At(0, 9, 0, 0), "vorm. 9"},
        {"AMPM hh", kFriday, "午後 01"},
    });
}

// A quote left open runs to the end of the pattern. Two quotes in a row enclose nothing and do not
// stand for a quote character, so the "d" in "''d''" is still a token. In the unquoted "Jänner",
// "nn" gives "05" and "e" gives nothing under the default settings, leaving "Jä05r".
TEST_F(DateTimeToTextTest, CopiesQuotedAndOtherText) {
    ExpectTexts({
        {"'Tag' d", kFriday, "Tag 7"},
        {"'abc", kFriday, "abc"},
        {"\"d\" d", kFriday, "d 7"},
        {"'it\"s' d", kFriday, "it\"s 7"},
        {"\"it's\"", kFriday, "it's"},
        {"''d''", kFriday, "7"},
        {"box -#1", kFriday, "box -#1"},
        {"d. Jänner", kFriday, "7. Jä05r"},  // unquoted, "nn" is the minute, "e" the era year
        {"d. 'Jänner'", kFriday, "7. Jänner"},
    });
}

TEST_F(DateTimeToTextTest, ReplacesSeparators) {
    struct SeparatorCase {
        std::optional<char> date, time;
        std::string expected;
    };
    // Without a separator character the "/" and ":" vanish, so 7, 1, 05 run together as "7105".
    // Inside quotes they stay as written whatever the settings.
    const SeparatorCase cases[] = {
        {'/', ':', "7/1/05 13:05"},
        {'.', '.', "7.1.05 13.05"},
        {std::nullopt, std::nullopt, "7105 1305"},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.expected);
        RegionalFormats.DateSeparatorChar = c.date;
        RegionalFormats.TimeSeparatorChar = c.time;
        EXPECT_EQ(DateTimeToText("d/m/yy hh:nn", kFriday), c.expected);
        EXPECT_EQ(DateTimeToText("'/:'", kFriday), "/:");
    }
}

// The empty pattern and "c" give the short date and then the long time, but leave out the time and
// the space before it at midnight. 25569 is 1 January 1970 and 1/24 adds one hour.
TEST_F(DateTimeToTextTest, RendersTheEmptyPatternWithDefaults) {
    ExpectTexts({
        {"", 25569 + 1.0 / 24, "1/1/70 1:00:00 am"},
        {"", 25569, "1/1/70"},
        {"c", kFriday, "1/7/05 1:05:09 pm"},
        {"ccc", kFriday, "1/7/05 1:05:09 pm"},
        {"ddddd", kFriday, "1/7/05"},
        {"dddddd", kFriday, "Januar 7, 2005"},
        {"t", kFriday, "1:05 pm"},
        {"tt", kFriday, "1:05:09 pm"},
    });
}

// The time is dropped when hour, minute and second are all 0, so 400 ms past midnight shows the
// date alone. 23:59:59.9996 rounds to midnight of the next day first and so loses its time as
// well.
TEST_F(DateTimeToTextTest, RendersTheEmptyPatternWithRegionalPatterns) {
    RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
    RegionalFormats.LongTimePattern = "hh:mm:ss";
    RegionalFormats.TimeSeparatorChar = ':';
    ExpectTexts({
        {"", 25569 + 1.0 / 24, "01.01.1970 01:00:00"},
        {"", 25569, "01.01.1970"},
        {"", 0, "30.12.1899"},
        {"", At(25569, 0, 0, 0, 400), "01.01.1970"},  // milliseconds do not count
        {"", At(25569, 0, 0, 1), "01.01.1970 00:00:01"},
        {"", At(25569, 23, 59, 59) + 0.9996 / 86400, "02.01.1970"},
        {"", -693594.5, "00.00.0000 12:00:00"},
    });
}

// The texts tell leaks apart: a remembered "h" reaching the nested "m" would give minute 5 where
// month 1 is expected, and a 12-hour clock reaching the nested "h" would give 1 where 13 is
// expected.
TEST_F(DateTimeToTextTest, StartsEachNestedPatternAfresh) {
    RegionalFormats.ShortTimePattern = "m";  // no previous letter: month
    RegionalFormats.LongTimePattern = "h AM/PM";
    RegionalFormats.ShortDatePattern = "h";  // 24-hour clock of its own
    ExpectTexts({
        {"h t", kFriday, "13 1"},
        {"AM/PM ddddd", kFriday, "PM 13"},
        {"tt h", kFriday, "1 PM 13"},  // its clock stays inside
        {"t m", kFriday, "1 1"},       // "t" is the previous letter
    });
}

// The short date pattern here refers to itself through "ddddd", so expanding nested references
// would never end. Only "d" and the six bars remain of it, "7||||||", followed by a space and
// "13||" from the long time pattern; at midnight that second part is left out.
TEST_F(DateTimeToTextTest, RendersNestingTokensInsideANestedPatternAsNothing) {
    RegionalFormats.ShortDatePattern = "d|c|ddddd|dddddd|t|tt|C";
    RegionalFormats.LongTimePattern = "hh|c|ddddd";
    RegionalFormats.TimeSeparatorChar = ':';
    ExpectTexts({
        {"", kFriday, "7|||||| 13||"},
        {"ddddd", kFriday, "7||||||"},
        {"", kMidnight, "7||||||"},
    });
}

// -693593 is 1 January 0001, the first day with a calendar date. Below it year, month and day are
// all 0, but the time of day still counts: the half in -693594.5 gives 12 o'clock. The six name
// tokens leave just the five bars between them.
TEST_F(DateTimeToTextTest, RendersValuesBeforeTheFirstDay) {
    // Month and weekday are 0 there: their names render nothing.
    ExpectTexts({
        {"d", -693593, "1"},
        {"m", -693593, "1"},
        {"yyyy", -693593, "0001"},
        {"d", -693594.5, "0"},
        {"m", -693594.5, "0"},
        {"yy", -693594.5, "00"},
        {"yyyy", -693594.5, "0000"},
        {"h", -693594.5, "12"},
        {"h AM/PM", -693594.5, "12 PM"},
        {"mmm|mmmm|ddd|dddd|aaa|aaaa", -693594.5, "|||||"},
    });
}

// The whole part picks the day and the size of the fraction gives the time, even below zero. So
// -1.25 is 6:00 on 29 December, not 18:00 on the 28th, and -0.25 and 0.25 give the same text.
TEST_F(DateTimeToTextTest, RendersNegativeValues) {
    ExpectTexts({
        {"d.m.yyyy h:nn", -1.25, "29.12.1899 6:00"},
        {"d.m.yyyy h:nn", -0.25, "30.12.1899 6:00"},
        {"d.m.yyyy h:nn", 0.25, "30.12.1899 6:00"},
    });
}

// Rounding goes to the millisecond: 0.9996 s becomes 1000 ms and carries through to the next day,
// 0.9994 s becomes 999 ms and stays in second 59.
TEST_F(DateTimeToTextTest, RoundsIntoTheNextDay) {
    const TDateTime almost = At(25569, 23, 59, 59) + 0.9996 / 86400;
    ExpectTexts({
        {"d h:n:s", almost, "2 0:0:0"},
        {"d h:n:s", At(25569, 23, 59, 59) + 0.9994 / 86400, "1 23:59:59"},
    });
}

// The limit counts bytes of the new text only; in ExpectTexts the "held\t" in front does not use
// it up. "ä" takes two bytes and "€" three, so after 254 bytes the first just fits and the second
// is dropped whole. Single-byte text is cut anywhere, even within a number: "dd" after 255 bytes
// leaves "0". In the "mmmm" case "M" is byte 255 and "ä" no longer fits, so the name ends there.
TEST_F(DateTimeToTextTest, CutsTheTextAt256Bytes) {
    const std::string x255(255, 'x');
    const std::string x254(254, 'x');
    ExpectTexts({
        {std::string(300, 'x').c_str(), 0, std::string(256, 'x')},
        {(std::string(250, 'x') + "dddddd").c_str(), kFriday, std::string(250, 'x') + "Januar"},
        {(std::string(251, 'x') + "dddddd").c_str(), kFriday, std::string(251, 'x') + "Janua"},
        {(x254 + "ä").c_str(), 0, x254 + "ä"},
        {(x255 + "ä").c_str(), 0, x255},         // never half a character
        {(x255 + "äb").c_str(), 0, x255},        // nothing after a dropped one
        {("'" + x255 + "ä'").c_str(), 0, x255},  // inside quotes too
        {(x255 + "€").c_str(), 0, x255},
        {(x254 + "€").c_str(), 0, x254},
        {(x254 + "mmmm").c_str(), CalendarToDateTime(2005, 3, 1), x254 + "M"},
        {(x255 + "d").c_str(), kFriday, x255 + "7"},
        {(x255 + "dd").c_str(), kFriday, x255 + "0"},
        {(x254 + "yyyy").c_str(), kFriday, x254 + "20"},
    });
}

// Every byte of such a character must be copied together, and none may be taken for a token
// letter.
TEST_F(DateTimeToTextTest, TreatsMultiByteCharactersAsText) {
    ExpectTexts({
        {"hém", kFriday, "13é1"},    // a multi-byte character clears the previous letter
        {"h'é'm", kFriday, "13é5"},  // quoted, it does not
        {"d€d", kFriday, "7€7"},
        {"年yyyy", kFriday, "年2005"},
    });
}

// NaN cannot be split into date and time, so these patterns render only if the value is never
// touched. In the last one the open quote turns "h" into text.
TEST_F(DateTimeToTextTest, SplitsOnlyWhenATokenNeedsIt) {
    ExpectTexts({
        {"box -/:#", kNaN, "box -/:#"},
        {"'ampm d'", kNaN, "ampm d"},
        {"x\"h", kNaN, "xh"},
    });
    // "a" and "A" are listed although a single one is merely copied: meeting the letter is enough
    // to require the split.
    const char* needing_split[] = {"",    "d", "c", "box d", "a", "'x' A",
                                   "ddd", "h", "z", "g",     "e", "ddddd"};
    for (const char* pattern : needing_split) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(DateTimeToText(pattern, kNaN), EInvalidOp);
        EXPECT_THROW(DateTimeToText(pattern, 5e9), EIntOverflow);
        // "box d" has text ahead of its failing token, so the string must stay untouched even when
        // rendering fails partway through.
        std::string appended = "held";
        EXPECT_THROW(AppendDateTimeText(pattern, kNaN, appended), EInvalidOp);
        EXPECT_EQ(appended, "held");
    }
    EXPECT_THROW(DateTimeToText("tt", kNaN), EInvalidOp);
    // "tt" needs the split only if the pattern it refers to does. A quoted text there renders even
    // for NaN.
    RegionalFormats.LongTimePattern = "'time'";
    EXPECT_EQ(DateTimeToText("tt", kNaN), "time");
}

class EraTest : public DateTimeToTextTest {
  protected:
    // The base SetUp has to run first: it saves the earlier settings and then resets them, which
    // would wipe out eras set before it.
    void SetUp() override {
        DateTimeToTextTest::SetUp();
        RegionalFormats.Eras = {
            {1868, 9, 8, 1, 1, "明治"}, {1912, 7, 30, 1, 1, "大正"}, {1926, 12, 25, 1, 1, "昭和"},
            {1989, 1, 8, 1, 1, "平成"}, {2019, 5, 1, 1, 1, "令和"},
        };
        RegionalFormats.PrimaryLanguage = 17;
        RegionalFormats.SubLanguage = 1;
    }
};

// The year within an era is its first number plus the years since its start year, so 2005 gives 1
// + 2005 - 1989 = 17. An era begins on its exact day: 7 January 1989 is still year 64 of the one
// before. With no era found both tokens render nothing and only the space remains.
TEST_F(EraTest, RendersJapaneseEras) {
    const TDateTime heisei1 = CalendarToDateTime(1989, 1, 8);
    const TDateTime showa64 = CalendarToDateTime(1989, 1, 7);
    const TDateTime reiwa1 = CalendarToDateTime(2019, 5, 1);
    ExpectTexts({
        {"gg", kFriday, "平成"},
        {"ggg", kFriday, "平成"},
        {"g", kFriday, "平"},
        {"e", kFriday, "17"},
        {"ee", kFriday, "17"},
        {"eeee", kFriday, "17"},
        {"gg e", heisei1, "平成 1"},
        {"ee", heisei1, "01"},
        {"eee", heisei1, "01"},
        {"gg e", showa64, "昭和 64"},
        {"gg e", reiwa1, "令和 1"},
        {"gg e", CalendarToDateTime(2019, 4, 30), "平成 31"},
        {"gg e", CalendarToDateTime(1868, 9, 7), " "},  // before the first era
        {"gg e", -693594.5, " "},                       // before 1 January 0001
        {"ggg e'年'", kFriday, "平成 17年"},
    });
}

// Language 9 keeps the whole name. Language 4 with sublanguage 1 keeps the last two of four
// characters, and a name of only two stays whole. For year 105 "eee" writes the full number, "ee"
// its last two digits as "05", and "e" the same without the padding.
TEST_F(EraTest, ShortensASingleGByLanguage) {
    RegionalFormats.PrimaryLanguage = 9;
    ExpectTexts({{"g", kFriday, "平成"}});
    RegionalFormats.PrimaryLanguage = 4;
    RegionalFormats.SubLanguage = 1;
    RegionalFormats.Eras = {{1912, 1, 1, 1, 1, "中華民國"}};
    const TDateTime roc105 = CalendarToDateTime(2016, 6, 1);
    ExpectTexts({
        {"g", roc105, "民國"},
        {"gg", roc105, "中華民國"},
        {"eee", roc105, "105"},
        {"ee", roc105, "05"},
        {"e", roc105, "5"},
    });
    RegionalFormats.Eras = {{1912, 1, 1, 1, 1, "民國"}};
    ExpectTexts({{"g", roc105, "民國"}});
    RegionalFormats.Eras = {{1912, 1, 1, 1, 1, "中華民國"}};
    RegionalFormats.SubLanguage = 2;
    ExpectTexts({{"g", roc105, "中華民國"}});
}

// With direction -1 the number falls each year: 100 - 5 = 95 in 1905 and 100 - 105 = -5 in 2005,
// padded to "-05".
TEST_F(EraTest, CountsDownAndRendersNothingWithoutEras) {
    RegionalFormats.Eras = {{1900, 1, 1, 100, -1, "Down"}};
    ExpectTexts({{"gg eee", CalendarToDateTime(1905, 6, 1), "Down 95"},
                 {"gg eee", CalendarToDateTime(2005, 6, 1), "Down -05"}});
    // Extreme eras stay well defined: the year within them outgrows 32 bits.
    RegionalFormats.Eras = {{std::numeric_limits<std::int32_t>::min(), 1, 1,
                             std::numeric_limits<std::int32_t>::max(), 1, "Far"}};
    // 2005 lies 2147485653 years after the smallest 32-bit year; adding 2147483647 gives
    // 4294969300, whose last two digits are 00. Counting down gives 2147483647 - 2147485653 =
    // -2006.
    ExpectTexts({{"eee|ee|e", kFriday, "4294969300|00|0"}});
    RegionalFormats.Eras[0].Direction = -1;
    ExpectTexts({{"eee", kFriday, "-2006"}});
    RegionalFormats.Eras.clear();
    ExpectTexts({{"<g|gg|e|eeee>", kFriday, "<|||>"}});
}

}  // namespace
}  // namespace quendra
