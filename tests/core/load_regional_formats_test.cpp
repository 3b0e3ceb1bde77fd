/*
 * Checks the rules by which LoadRegionalFormats turns the raw settings of a source into the global
 * RegionalFormats. A test fills the maps of a FakeSource, passes it in and compares the loaded
 * fields, so a few settings can be varied while the rest stay unreadable. A setting missing from
 * the map counts as unreadable and takes its default, whereas empty text is an answer of its own,
 * accepted or refused by the kind of setting. The last two tests call the strftime and era parsers
 * directly, without a source or the record.
 */
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "locale_parsing.h"
#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"

#include "regional_formats_fixture.h"

namespace quendra {
namespace {

using namespace testing_support;

// ---- Binding rules, on a fake source ----------------------------------------

using LoadFromSource = RegionalFormatsTest;

TEST_F(LoadFromSource, NothingReadableGivesEveryDefault) {
    LoadRegionalFormats(FakeSource{});
    const TRegionalFormats& f = RegionalFormats;
    EXPECT_EQ(f.ShortDatePattern, "m/d/yy");
    EXPECT_EQ(f.LongDatePattern, "mmmm d, yyyy");
    // No clock setting is readable here, and the composed pattern comes out as 12 hours without a
    // leading zero.
    EXPECT_EQ(f.ShortTimePattern, "h:mm AMPM");
    EXPECT_EQ(f.LongTimePattern, "h:mm:ss AMPM");
    EXPECT_EQ(f.DateSeparatorChar, '/');
    EXPECT_EQ(f.TimeSeparatorChar, ':');
    EXPECT_EQ(f.DecimalSeparatorChar, '.');
    EXPECT_EQ(f.TimeAmText, "am");
    EXPECT_EQ(f.TimePmText, "pm");
    // A newly made record carries the fallback names, which are German, although the fallback
    // language is English (9 and 1). The literal checks of März and Sonntag below would catch
    // lists that were empty on both sides of the comparison.
    const TRegionalFormats defaults;
    EXPECT_EQ(f.MonthAbbreviations, defaults.MonthAbbreviations);
    EXPECT_EQ(f.MonthNames, defaults.MonthNames);
    EXPECT_EQ(f.DayAbbreviations, defaults.DayAbbreviations);
    EXPECT_EQ(f.DayNames, defaults.DayNames);
    EXPECT_EQ(f.MonthNames[2], "März");
    EXPECT_EQ(f.DayNames[0], "Sonntag");
    EXPECT_EQ(f.PrimaryLanguage, 9);
    EXPECT_EQ(f.SubLanguage, 1);
    EXPECT_TRUE(f.Eras.empty());
}

TEST_F(LoadFromSource, TextSettingsUpTo255BytesAreTaken) {
    struct Case {
        LocaleItem item;
        std::string text;
        // Pointing at the member lets one loop check a different field in each row.
        std::string TRegionalFormats::*field;
        std::string expected;
    };
    const std::string bytes255(255, 'a');
    const std::string bytes256(256, 'a');
    // The limit of 255 counts bytes and not characters. A longer text is dropped as a whole in
    // favour of the default, not cut to fit. Empty text is a valid answer here and stays empty.
    const Case cases[] = {
        {LocaleItem::AmText, "vorm.", &TRegionalFormats::TimeAmText, "vorm."},
        {LocaleItem::AmText, "", &TRegionalFormats::TimeAmText, ""},
        {LocaleItem::PmText, "", &TRegionalFormats::TimePmText, ""},
        {LocaleItem::PmText, "午後", &TRegionalFormats::TimePmText, "午後"},
        {LocaleItem::AmText, bytes255, &TRegionalFormats::TimeAmText, bytes255},
        {LocaleItem::AmText, bytes256, &TRegionalFormats::TimeAmText, "am"},
        {LocaleItem::PmText, bytes256, &TRegionalFormats::TimePmText, "pm"},
        // 85 three-byte characters are 255 bytes; one more is too long.
        {LocaleItem::PmText, Repeat("午", 85), &TRegionalFormats::TimePmText, Repeat("午", 85)},
        {LocaleItem::PmText, Repeat("午", 86), &TRegionalFormats::TimePmText, "pm"},
        {LocaleItem::ShortDate, "dd.MM.yyyy", &TRegionalFormats::ShortDatePattern, "dd.MM.yyyy"},
        {LocaleItem::ShortDate, "", &TRegionalFormats::ShortDatePattern, ""},
        {LocaleItem::ShortDate, bytes256, &TRegionalFormats::ShortDatePattern, "m/d/yy"},
        {LocaleItem::LongDate, bytes255, &TRegionalFormats::LongDatePattern, bytes255},
        {LocaleItem::LongDate, bytes256, &TRegionalFormats::LongDatePattern, "mmmm d, yyyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new source for each row keeps the item of the row before from being read again.
        FakeSource source;
        source.items[c.item] = c.text;
        LoadRegionalFormats(source);
        EXPECT_EQ(RegionalFormats.*c.field, c.expected);
    }
}

TEST_F(LoadFromSource, CharacterSettingsHoldOneByteAtMost) {
    struct Case {
        std::optional<std::string> text;
        std::optional<char> expected_date;
        std::optional<char> expected_time;
        std::optional<char> expected_decimal;
    };
    // The same text goes to three settings with different defaults, so a mix-up between the fields
    // shows up as soon as a default is taken. nullopt among the expected values means that there
    // is no separator at all, which is different from the default one.
    const Case cases[] = {
        {".", '.', '.', '.'},
        {"-", '-', '-', '-'},
        {"", std::nullopt, std::nullopt, std::nullopt},  // readable: no character
        {std::nullopt, '/', ':', '.'},                   // unreadable: the default
        {"..", '/', ':', '.'},                           // too long
        {"時", '/', ':', '.'},                           // one character, three bytes
        {std::string(300, ','), '/', ':', '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(unreadable)"));
        FakeSource source;
        // Without a text the items stay out of the map, which makes them unreadable; storing empty
        // text instead would repeat the row for "no character".
        if (c.text) {
            source.items[LocaleItem::DateSeparator] = *c.text;
            source.items[LocaleItem::TimeSeparator] = *c.text;
            source.items[LocaleItem::DecimalSeparator] = *c.text;
        }
        LoadRegionalFormats(source);
        EXPECT_EQ(RegionalFormats.DateSeparatorChar, c.expected_date);
        EXPECT_EQ(RegionalFormats.TimeSeparatorChar, c.expected_time);
        EXPECT_EQ(RegionalFormats.DecimalSeparatorChar, c.expected_decimal);
    }
}

TEST_F(LoadFromSource, NameEntriesTakeTheirFallbackOneByOne) {
    FakeSource source;
    for (int i = 0; i < 12; ++i) {
        // Month texts count from 1 and day texts from 0, so MonthNames[11] must read M12 and
        // DayNames[6] must read D6.
        source.names[{NameList::MonthNames, i}] = "M" + std::to_string(i + 1);
        source.names[{NameList::MonthAbbreviations, i}] = "m" + std::to_string(i + 1);
    }
    for (int i = 0; i < 7; ++i) {
        source.names[{NameList::DayNames, i}] = "D" + std::to_string(i);
        source.names[{NameList::DayAbbreviations, i}] = "d" + std::to_string(i);
    }
    // An empty name isn't accepted, in contrast to an empty AM or PM text, which is kept.
    source.names[{NameList::MonthNames, 2}] = "";                           // empty
    source.names.erase({NameList::MonthAbbreviations, 11});                 // unreadable
    source.names[{NameList::DayNames, 0}] = std::string(256, 'x');          // too long
    source.names[{NameList::DayAbbreviations, 6}] = std::string(255, 'y');  // fits
    source.names[{NameList::MonthNames, 4}] = "мая";

    LoadRegionalFormats(source);
    const TRegionalFormats& f = RegionalFormats;
    EXPECT_EQ(f.MonthNames[0], "M1");
    // The fallback replaces only the entry at index 2; the entries checked around it keep the text
    // of the source.
    EXPECT_EQ(f.MonthNames[2], "März");
    EXPECT_EQ(f.MonthNames[4], "мая");
    EXPECT_EQ(f.MonthNames[11], "M12");
    EXPECT_EQ(f.MonthAbbreviations[10], "m11");
    EXPECT_EQ(f.MonthAbbreviations[11], "Dez");
    EXPECT_EQ(f.DayNames[0], "Sonntag");
    EXPECT_EQ(f.DayNames[1], "D1");
    EXPECT_EQ(f.DayNames[6], "D6");
    EXPECT_EQ(f.DayAbbreviations[0], "d0");
    EXPECT_EQ(f.DayAbbreviations[6], std::string(255, 'y'));
}

TEST_F(LoadFromSource, TimePatternsAreComposedFromClockSettings) {
    struct Case {
        std::optional<std::string> clock_hours;   // ITIME
        std::optional<std::string> leading_zero;  // ITLZERO
        std::optional<std::string> marker_first;  // ITIMEMARKPOSN
        std::string long_time;
        std::string short_time;
    };
    // Each value is read as a decimal integer with an optional sign, and anything else counts as
    // zero: blanks, 0x1 or a number as large as 99999999999. A nonzero first value selects 24
    // hours and leaves AMPM out. In the last row 255 zeros are a readable 0, which means 12 hours,
    // while 256 ones are too long to be taken, so the hour has no leading zero; the marker value 1
    // then gives AMPM h:mm:ss.
    const Case cases[] = {
        {"1", "1", "0", "hh:mm:ss", "hh:mm"},
        {"1", "0", "1", "h:mm:ss", "h:mm"},  // the marker's place counts only on 12 hours
        {"0", "0", "1", "AMPM h:mm:ss", "AMPM h:mm"},
        {"0", "0", "0", "h:mm:ss AMPM", "h:mm AMPM"},
        {"0", "1", "1", "AMPM hh:mm:ss", "AMPM hh:mm"},
        {std::nullopt, std::nullopt, std::nullopt, "h:mm:ss AMPM", "h:mm AMPM"},
        {"2", "7", "-1", "hh:mm:ss", "hh:mm"},  // any nonzero value counts
        {"-1", "+1", "0", "hh:mm:ss", "hh:mm"},
        {"x", "1", "1", "AMPM hh:mm:ss", "AMPM hh:mm"},  // no integer counts as 0
        {" 1", "1 ", "1", "AMPM h:mm:ss", "AMPM h:mm"},
        {"", "", "", "h:mm:ss AMPM", "h:mm AMPM"},
        {"99999999999", "0x1", "1", "AMPM h:mm:ss", "AMPM h:mm"},
        {std::string(255, '0'), std::string(256, '1'), "1", "AMPM h:mm:ss", "AMPM h:mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.long_time + " from " + c.clock_hours.value_or("-") + "/" +
                     c.leading_zero.value_or("-") + "/" + c.marker_first.value_or("-"));
        FakeSource source;
        if (c.clock_hours) source.items[LocaleItem::ClockHours] = *c.clock_hours;
        if (c.leading_zero) source.items[LocaleItem::HourLeadingZero] = *c.leading_zero;
        if (c.marker_first) source.items[LocaleItem::MarkerFirst] = *c.marker_first;
        LoadRegionalFormats(source);
        EXPECT_EQ(RegionalFormats.LongTimePattern, c.long_time);
        EXPECT_EQ(RegionalFormats.ShortTimePattern, c.short_time);
    }
}

TEST_F(LoadFromSource, DatePatternsFollowCalendarTypeAndLanguage) {
    struct Case {
        std::optional<std::string> calendar_type;
        std::optional<std::string> language;
        std::optional<std::string> pattern;
        std::string expected_short;
        std::string expected_long;
    };
    // Types 3, 4 and 5 take precedence over the language: with type 3 even language 17 keeps its
    // era letters. Each y, upper or lower case, becomes an e, so the length of the year stays, and
    // gg grows to ggg. With the other types in the table, languages 4, 17 and 18 lose their g
    // letters but not the blank after them, so "gg yy" becomes " yy". Quoted text passes through
    // both changes, and a multi-byte character cut off at the end is kept byte for byte.
    const Case cases[] = {
        // Era calendars: the year becomes the year within the era.
        {"3", "17", "gg yy/MM/dd", "ggg ee/MM/dd", "ggg ee/MM/dd"},
        {"4", "4", "yyyy年M月d日", "eeee年M月d日", "eeee年M月d日"},
        {"5", "18", "YyYy-mm-dd", "eeee-mm-dd", "eeee-mm-dd"},
        {"3", "9", "y/M/d 'yes'", "e/M/d 'yes'", "e/M/d 'yes'"},  // quoted text stays
        {"3", "9", "\"gg\" yy 'y'\"", "\"gg\" ee 'y'\"", "\"gg\" ee 'y'\""},
        {"4", "9", "gGg yyyyy yyy", "gggg eeeee eee", "gggg eeeee eee"},
        {"5", "9", "年y", "年e", "年e"},
        {"3", "9", "yy\xE5\xB9", "ee\xE5\xB9", "ee\xE5\xB9"},  // cut character at the end
        {"3", "9", std::nullopt, "m/d/ee", "mmmm d, eeee"},    // the defaults, adapted
        // Other calendars: Chinese, Japanese and Korean drop the era letters.
        {"1", "17", "gg yyyy/MM/dd", " yyyy/MM/dd", " yyyy/MM/dd"},
        {"1", "4", "GgyyyyG年", "yyyy年", "yyyy年"},
        {"1", "18", "'g' yy", "'g' yy", "'g' yy"},  // quoted text stays
        {"1", "4", "Gg\"g\" yy", "\"g\" yy", "\"g\" yy"},
        {"2", "17", "ggg", "", ""},
        {std::nullopt, "17", "gg yy", " yy", " yy"},  // unreadable type counts as 1
        {"x", "17", "gg yy", " yy", " yy"},           // no integer counts as 1
        // Everyone else keeps the pattern as it is.
        {"1", "7", "gg dd.MM.yyyy", "gg dd.MM.yyyy", "gg dd.MM.yyyy"},
        {"1", std::nullopt, "gg yy", "gg yy", "gg yy"},
        {"6", "9", "gg yy", "gg yy", "gg yy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar_type.value_or("-") + "/" + c.language.value_or("-") + "/" +
                     c.pattern.value_or("-"));
        FakeSource source;
        if (c.calendar_type) source.items[LocaleItem::CalendarType] = *c.calendar_type;
        if (c.language) source.items[LocaleItem::PrimaryLanguage] = *c.language;
        // Without a pattern both items stay unreadable, and the change is applied to the default
        // patterns: m/d/yy becomes m/d/ee.
        if (c.pattern) {
            source.items[LocaleItem::ShortDate] = *c.pattern;
            source.items[LocaleItem::LongDate] = *c.pattern;
        }
        LoadRegionalFormats(source);
        EXPECT_EQ(RegionalFormats.ShortDatePattern, c.expected_short);
        EXPECT_EQ(RegionalFormats.LongDatePattern, c.expected_long);
    }
}

TEST_F(LoadFromSource, UnknownLanguageIsEnglish) {
    struct Case {
        std::optional<std::string> primary;
        std::optional<std::string> sub;
        int expected_primary;
        int expected_sub;
    };
    // A primary number from 1 to 1023 is taken. Anything else is replaced by 9, and the sub number
    // goes with it: "0" with "3" gives 9 and 1, not 9 and 3. With a valid primary number, a sub
    // number that is missing or, like 64, too large becomes 0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 9, 1},
        {"0", "3", 9, 1},
        {"abc", "2", 9, 1},
        {"1024", "1", 9, 1},
        {"-4", "1", 9, 1},
        {"7", "1", 7, 1},
        {"4", "1", 4, 1},
        {"4", "2", 4, 2},
        {"17", std::nullopt, 17, 0},
        {"1023", "63", 1023, 63},
        {"4", "64", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary.value_or("-") + "/" + c.sub.value_or("-"));
        FakeSource source;
        if (c.primary) source.items[LocaleItem::PrimaryLanguage] = *c.primary;
        if (c.sub) source.items[LocaleItem::SubLanguage] = *c.sub;
        LoadRegionalFormats(source);
        EXPECT_EQ(RegionalFormats.PrimaryLanguage, c.expected_primary);
        EXPECT_EQ(RegionalFormats.SubLanguage, c.expected_sub);
    }
}

TEST_F(LoadFromSource, ErasAreTakenAsGiven) {
    FakeSource source;
    // The eras of a source are already in their final form: 1911 in year 1 with step -1 brings the
    // year 1911 to 1911 - 1910 = 1, right before 1912 starts the next era at 1.
    source.eras = {TEra{1, 1, 1, 1911, -1, "民前"}, TEra{1912, 1, 1, 1, 1, "民國"}};
    LoadRegionalFormats(source);
    ExpectEras(RegionalFormats.Eras, source.eras);
}

// ---- strftime formats as patterns -------------------------------------------

TEST(StrftimeToPattern, TranslatesDateConversions) {
    struct Case {
        std::string_view format;
        std::optional<std::string> expected;
    };
    // The translation is all or nothing: one conversion without an equivalent, such as a time
    // field, a width, an unsupported flag or a lone % at the end, rejects the whole format, even
    // after a valid %d. Fields of different letters may touch, as in MMdd, but d''dd needs the
    // empty quotes, because three d in a row would mean the short day name.
    const Case cases[] = {
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%m/%d/%y", "MM/dd/yy"},
        {"%D", "MM/dd/yy"},
        {"%F", "yyyy-MM-dd"},
        {"%e.%-m.%y", "d.M.yy"},
        {"%-d/%_m/%0e", "d/M/dd"},
        {"%b %h %B %a %A", "MMM MMM MMMM ddd dddd"},
        {"%A, %d ta %b, %Y", "dddd, dd 'ta' MMM, yyyy"},
        {"%a, %Y.eko %bren %da", "ddd, yyyy.'eko' MMM'ren' dd'a'"},
        {"%Y年%m月%d日", "yyyy年MM月dd日"},
        {"%EC %Ey", "gg eeee"},
        {"%d%d", "dd''dd"},  // two runs, not "dddd"
        {"%e%d", "d''dd"},   // not "ddd"
        {"%b%m", "MMM''MM"},
        {"%m%d", "MMdd"},
        {"%d'%m\"%Y", "dd\"'\"MM'\"'yyyy"},
        {"l'an %Y", "'l'\"'\"'an' yyyy"},
        {"%%%d%n%t", "%dd\n\t"},
        {"", ""},
        {"plain", "'plain'"},
        // No pattern equivalent.
        {"%H:%M", std::nullopt},
        {"%T", std::nullopt},
        {"%r", std::nullopt},
        {"%x", std::nullopt},
        {"%^a", std::nullopt},
        {"%#b", std::nullopt},
        {"%-y", std::nullopt},
        {"%5d", std::nullopt},
        {"%Od", std::nullopt},
        {"%EY", std::nullopt},
        {"%-D", std::nullopt},
        {"%d.%", std::nullopt},
        {"%-", std::nullopt},
        {"%E", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(StrftimeToPattern(c.format), c.expected);
    }
}

// ---- Era entries --------------------------------------------------------------

TEST(ErasFromEntries, ReadsOrdersAndMergesEntries) {
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        std::vector<TEra> expected;
    };
    // Entries may arrive newest first and come out oldest first. Two of them merge when the
    // numbering runs on: R has number 1 in 2019, so 2020 must be 2, as its other entry says. S
    // stays split, because 1901 would have to be 2 but starts at 1 again. An era beginning before
    // year 1 is moved up to year 1 with its number advanced, here to 544, and one that ends before
    // it vanishes. A malformed entry is skipped alone, so OK at the end of its list survives.
    const Case cases[] = {
        {"none", {}, {}},
        {"first year kept apart, newest first",
         {"+:2:2020/01/01:+*:R:%EC%Ey", "+:1:2019/05/01:2019/12/31:R:%EC",
          "+:2:1990/01/01:2019/04/30:H:%EC%Ey", "+:1:1989/01/08:1989/12/31:H:%EC"},
         {TEra{1989, 1, 8, 1, 1, "H"}, TEra{2019, 5, 1, 1, 1, "R"}}},
        {"backwards to the start of time",
         {"+:2:1913/01/01:+*:A:%EC%Ey", "+:1:1912/01/01:1912/12/31:A:%EC",
          "+:1:1911/12/31:-*:B:%EC%Ey"},
         {TEra{1, 1, 1, 1911, -1, "B"}, TEra{1912, 1, 1, 1, 1, "A"}}},
        {"starts before year 1: -543 is 544 BC",
         {"+:1:-543/01/01:+*:T:%EC %Ey"},
         {TEra{1, 1, 1, 544, 1, "T"}}},
        {"wholly before year 1", {"+:1:-0001/12/31:-*:BC:%EC%Ey"}, {}},
        {"counting down", {"-:100:1000/06/15:1099/12/31:D:"}, {TEra{1000, 6, 15, 100, -1, "D"}}},
        {"counting down backwards", {"-:200:0100/01/01:-*:U:"}, {TEra{1, 1, 1, 101, 1, "U"}}},
        {"same name, numbering starts anew",
         {"+:1:1900/01/01:+*:S:", "+:1:1901/01/01:+*:S:"},
         {TEra{1900, 1, 1, 1, 1, "S"}, TEra{1901, 1, 1, 1, 1, "S"}}},
        {"no format field", {"+:1:1900/01/01:+*:N"}, {TEra{1900, 1, 1, 1, 1, "N"}}},
        {"malformed entries skipped",
         {"*:1:1900/01/01:+*:X:", "+:x:1900/01/01:+*:X:", "+:1:1900/13/01:+*:X:",
          "+:1:1900/01/32:+*:X:", "+:1:0000/01/01:+*:X:", "+:1:1900/01:+*:X:",
          "+:1:1900/01/01:*:X:", "+:1:1900/01/01", "", ":::::", "+:1:1900/01/01:+*:OK:"},
         {TEra{1900, 1, 1, 1, 1, "OK"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEras(ErasFromEntries(c.entries), c.expected);
    }
}

}  // namespace
}  // namespace quendra
