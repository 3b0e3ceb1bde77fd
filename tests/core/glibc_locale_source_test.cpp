/*
 * Checks how date and time conventions are read from the user's glibc locale, from its raw strings
 * up to the finished date text. Two table tests feed strftime formats and era entries straight to
 * their parsers. The others name a locale in LC_ALL, call LoadRegionalFormats() and inspect the
 * global RegionalFormats, so the variable has to be set before the load. Those tests need the
 * named locales installed on the machine, because a missing one yields the defaults. The fixture
 * puts LC_ALL back after each test, as the environment is shared by the whole process.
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

#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"

#include "regional_formats_fixture.h"

namespace quendra {
namespace {

using namespace testing_support;

// Keeps LC_ALL as it was before each test, besides RegionalFormats.
class LocaleEnvironmentTest : public RegionalFormatsTest {
  protected:
    void SetUp() override {
        RegionalFormatsTest::SetUp();
        // getenv returns a pointer into the environment, which a later setenv may overwrite, so
        // the text is copied.
        if (const char* value = std::getenv("LC_ALL")) saved_lc_all_ = value;
    }
    void TearDown() override {
        // Unset and empty are different states: an LC_ALL that wasn't there is removed again, not
        // set to empty text.
        if (saved_lc_all_) {
            setenv("LC_ALL", saved_lc_all_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
        RegionalFormatsTest::TearDown();
    }

    // LC_ALL outranks LANG and every other LC_ variable.
    static void UseLocale(const char* name) { setenv("LC_ALL", name, 1); }

  private:
    std::optional<std::string> saved_lc_all_;
};

// ---- strftime formats as patterns -------------------------------------------

TEST(StrftimeToPattern, TranslatesDateConversions) {
    // An empty expected text and nullopt mean different things: the first is a format with nothing
    // in it, the second a format that patterns can't express.
    struct Case {
        std::string_view format;
        std::optional<std::string> expected;
    };
    // Letters in the literal text are quoted, or they would be read as fields, while 年 or a full
    // stop stands bare. A quote character is wrapped in the other kind: "l'an %Y" gives 'l', then
    // the apostrophe in double quotes, then 'an'. An empty pair of quotes separates two touching
    // fields that use the same letter, so %e%d doesn't merge into ddd; %m%d needs none. The flags
    // - and _ shorten a numeric field to one letter, and 0 turns %e into dd.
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
    // An entry holds direction, number, start, end, name and format; a TEra holds the start date,
    // the number of its first year, the step and the name. Entries that run towards the past are
    // turned round: B counts 1 in 1911 and grows backwards, so year 1 has 1911 and the step is -1.
    // U has 200 in year 100 and falls backwards, so year 1 has 200 - 99 = 101 and the step is 1. D
    // runs down from 100 in the year 1000 to 1 in 1099.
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

// ---- The user's locale through glibc ---------------------------------------------

using LoadFromLocale = LocaleEnvironmentTest;

TEST_F(LoadFromLocale, ReadsPatternsSeparatorsAndLanguage) {
    // long_date stands last with a default value so that rows can leave it out; a new field
    // without a default has to go before it.
    struct Case {
        const char* locale;
        std::string short_date;
        std::string short_time;
        std::string long_time;
        std::optional<char> date_separator;
        std::optional<char> time_separator;
        std::optional<char> decimal_separator;
        std::string am;
        std::string pm;
        int primary_language;
        int sub_language;
        // glibc has a long date only where its date(1) format shows no time.
        std::string long_date = "mmmm d, yyyy";
    };
    // A date separator comes from the text between the fields and has room for one byte. The
    // Japanese and Chinese rows have 年 there, three bytes long, so the default '/' stands. Rows
    // without AMPM in the time pattern are on the 24-hour clock even if the locale has marker
    // texts, as C has AM and PM. Chinese is split by the sub language: 1 for zh_HK, 2 for zh_CN.
    const Case cases[] = {
        {"de_DE.UTF-8", "dd.MM.yyyy", "hh:mm", "hh:mm:ss", '.', ':', ',', "", "", 7, 1},
        {"de_DE", "dd.MM.yyyy", "hh:mm", "hh:mm:ss", '.', ':', ',', "", "", 7, 1},
        {"C", "MM/dd/yy", "hh:mm", "hh:mm:ss", '/', ':', '.', "AM", "PM", 9, 1},
        {"POSIX", "MM/dd/yy", "hh:mm", "hh:mm:ss", '/', ':', '.', "AM", "PM", 9, 1},
        {"en_US.UTF-8", "MM/dd/yyyy", "hh:mm AMPM", "hh:mm:ss AMPM", '/', ':', '.', "AM", "PM", 9,
         1},
        // %r with no 12-hour format of its own: glibc's "%I:%M:%S %p". Gaelic
        // has no language number here and counts as English.
        {"gd_GB.UTF-8", "dd/MM/yy", "hh:mm AMPM", "hh:mm:ss AMPM", '/', ':', '.', "m", "f", 9, 1},
        {"ja_JP.UTF-8", "yyyy年MM月dd日", "hh:mm", "hh:mm:ss", '/', ':', '.', "午前", "午後", 17,
         1},
        {"ja_JP.eucjp", "yyyy年MM月dd日", "hh:mm", "hh:mm:ss", '/', ':', '.', "午前", "午後", 17,
         1},
        {"zh_HK.UTF-8", "yyyy年MM月dd日 dddd", "AMPM hh:mm", "AMPM hh:mm:ss", '/', ':', '.', "上午",
         "下午", 4, 1},
        {"zh_CN.UTF-8", "yyyy年MM月dd日", "hh:mm", "hh:mm:ss", '/', ':', '.', "上午", "下午", 4, 2},
        {"bg_BG.UTF-8", "d.MM.yyyy", "h:mm", "h:mm:ss", '.', ':', ',', "", "", 2, 1},
        {"so_SO.UTF-8", "dd/MM/yyyy", "h:mm AMPM", "h:mm:ss AMPM", '/', ':', '.', "subaxnimo",
         "galabnimo", 9, 1},
        {"nb_NO.UTF-8", "dd. MMM yyyy", "hh:mm", "hh:mm:ss", '/', '.', ',', "", "", 20, 1},
        {"fi_FI.UTF-8", "dd.MM.yyyy", "hh:mm", "hh:mm:ss", '.', '.', ',', "", "", 11, 1},
        {"eu_ES.UTF-8", "ddd, yyyy.'eko' MMM'ren' dd'a'", "hh:mm", "hh:mm:ss", '/', ':', ',', "",
         "", 45, 1},
        {"th_TH.UTF-8", "dd/MM/eeee", "hh:mm", "hh:mm:ss", '/', ':', '.', "AM", "PM", 30, 1},
        {"hu_HU.UTF-8", "yyyy-MM-dd", "hh:mm", "hh:mm:ss", '-', ':', ',', "", "", 14, 1},
        {"ku_TR.UTF-8", "dd/MM/yyyy", "hh:mm", "hh:mm:ss", '/', ':', ',', "", "", 9, 1,
         "dddd dd MMMM yyyy"},
        // A date format in other digits has no pattern: the default and its
        // separator stand, not the touching "%OC%Oy" fields' empty one.
        {"lzh_TW", "m/d/yy", "hh:mm", "hh:mm:ss", '/', ':', '.', "朝", "暮", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        LoadRegionalFormats();
        const TRegionalFormats& f = RegionalFormats;
        EXPECT_EQ(f.ShortDatePattern, c.short_date);
        EXPECT_EQ(f.LongDatePattern, c.long_date);
        EXPECT_EQ(f.ShortTimePattern, c.short_time);
        EXPECT_EQ(f.LongTimePattern, c.long_time);
        EXPECT_EQ(f.DateSeparatorChar, c.date_separator);
        // The ':' in a pattern stands for this character: fi_FI loads hh:mm:ss with '.', and a
        // time then renders as 13.30.00.
        EXPECT_EQ(f.TimeSeparatorChar, c.time_separator);
        EXPECT_EQ(f.DecimalSeparatorChar, c.decimal_separator);
        EXPECT_EQ(f.TimeAmText, c.am);
        EXPECT_EQ(f.TimePmText, c.pm);
        EXPECT_EQ(f.PrimaryLanguage, c.primary_language);
        EXPECT_EQ(f.SubLanguage, c.sub_language);
    }
}

TEST_F(LoadFromLocale, ReadsNamesInUtf8) {
    struct Case {
        const char* locale;
        std::array<std::string, 3> months;  // January, March, December
        std::string march_abbreviation;
        std::string sunday;
        std::string saturday;
        std::string saturday_abbreviation;
    };
    // fr_FR and ja_JP.eucjp use charsets other than UTF-8, so expecting the same text for fr_FR as
    // for fr_FR.UTF-8 checks the conversion. The leading space in " 3月" is part of the
    // abbreviation and isn't trimmed.
    const Case cases[] = {
        {"C", {"January", "March", "December"}, "Mar", "Sunday", "Saturday", "Sat"},
        {"en_US.UTF-8", {"January", "March", "December"}, "Mar", "Sunday", "Saturday", "Sat"},
        {"fr_FR.UTF-8", {"janvier", "mars", "décembre"}, "mars", "dimanche", "samedi", "sam."},
        {"fr_FR", {"janvier", "mars", "décembre"}, "mars", "dimanche", "samedi", "sam."},
        {"ja_JP.eucjp", {"1月", "3月", "12月"}, " 3月", "日曜日", "土曜日", "土"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        LoadRegionalFormats();
        const TRegionalFormats& f = RegionalFormats;
        EXPECT_EQ(f.MonthNames[0], c.months[0]);
        EXPECT_EQ(f.MonthNames[2], c.months[1]);
        EXPECT_EQ(f.MonthNames[11], c.months[2]);
        EXPECT_EQ(f.MonthAbbreviations[2], c.march_abbreviation);
        EXPECT_EQ(f.DayNames[0], c.sunday);
        EXPECT_EQ(f.DayNames[6], c.saturday);
        EXPECT_EQ(f.DayAbbreviations[6], c.saturday_abbreviation);
    }
}

TEST_F(LoadFromLocale, GermanNamesComeFromTheLocale) {
    const std::array<std::string, 12> months = {"Januar",    "Februar", "März",     "April",
                                                "Mai",       "Juni",    "Juli",     "August",
                                                "September", "Oktober", "November", "Dezember"};
    const std::array<std::string, 7> days = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                             "Donnerstag", "Freitag", "Samstag"};
    for (const char* locale : {"de_DE.UTF-8", "de_DE"}) {
        SCOPED_TRACE(locale);
        UseLocale(locale);
        // The record's fallbacks are German too: ask the source itself.
        const GlibcLocaleSource source;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(source.ReadName(NameList::MonthNames, i), months[i]);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(source.ReadName(NameList::DayNames, i), days[i]);
        EXPECT_EQ(source.ReadName(NameList::MonthAbbreviations, 2), "Mär");
        EXPECT_EQ(source.ReadName(NameList::DayAbbreviations, 1), "Mo");
        // Twelve months end at index 11 and seven days at 6; an index outside the list, a negative
        // one included, yields no value.
        EXPECT_EQ(source.ReadName(NameList::MonthNames, 12), std::nullopt);
        EXPECT_EQ(source.ReadName(NameList::DayNames, 7), std::nullopt);
        EXPECT_EQ(source.ReadName(NameList::DayNames, -1), std::nullopt);

        LoadRegionalFormats();
        EXPECT_EQ(RegionalFormats.MonthNames, months);
        EXPECT_EQ(RegionalFormats.DayNames, days);
        EXPECT_TRUE(RegionalFormats.Eras.empty());
    }
}

TEST_F(LoadFromLocale, ReadsEras) {
    struct Case {
        const char* locale;
        std::vector<TEra> expected;
    };
    // Eras are expected oldest first and carry no end date. The number is that of the first year
    // covered: 1873 is year 6, so 1880 is 6 + 7 = 13. With a step of -1 the count falls towards
    // the present: 民前 has 1911 in year 1 and reaches 1 in 1911. Both Japanese charsets must give
    // the same list.
    const Case cases[] = {
        {"ja_JP.UTF-8",
         {TEra{1, 1, 1, 1, 1, "西暦"}, TEra{1873, 1, 1, 6, 1, "明治"},
          TEra{1912, 7, 30, 1, 1, "大正"}, TEra{1926, 12, 25, 1, 1, "昭和"},
          TEra{1989, 1, 8, 1, 1, "平成"}, TEra{2019, 5, 1, 1, 1, "令和"}}},
        {"ja_JP.eucjp",
         {TEra{1, 1, 1, 1, 1, "西暦"}, TEra{1873, 1, 1, 6, 1, "明治"},
          TEra{1912, 7, 30, 1, 1, "大正"}, TEra{1926, 12, 25, 1, 1, "昭和"},
          TEra{1989, 1, 8, 1, 1, "平成"}, TEra{2019, 5, 1, 1, 1, "令和"}}},
        {"zh_TW.UTF-8", {TEra{1, 1, 1, 1911, -1, "民前"}, TEra{1912, 1, 1, 1, 1, "民國"}}},
        {"th_TH.UTF-8", {TEra{1, 1, 1, 544, 1, "พ.ศ."}}},
        {"en_US.UTF-8", {}},
        {"C", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        LoadRegionalFormats();
        ExpectEras(RegionalFormats.Eras, c.expected);
    }
}

// The loaded record drives the text forms the way the locale itself writes.
TEST_F(LoadFromLocale, LoadedPatternsRenderLikeTheLocale) {
    struct Case {
        const char* locale;
        TDateTime value;
        std::string expected;
    };
    const TDateTime new_year_1970 = CalendarToDateTime(1970, 1, 1);
    // The fraction of a TDateTime is the part of the day gone by: 13.5 / 24 is 13:30.
    const TDateTime june_2024 = CalendarToDateTime(2024, 6, 1) + 13.5 / 24;
    // Midnight shows the date alone, as the second German row expects. The 12-hour clock follows
    // from AMPM in the pattern: en_US turns 13:30 into 01:30 PM, while C, whose pattern lacks it,
    // writes 13:30. The Thai year comes from the era: number 544 in year 1 plus 2023 years gives
    // 2567 for 2024.
    const Case cases[] = {
        {"de_DE.UTF-8", new_year_1970 + 1.0 / 24, "01.01.1970 01:00:00"},
        {"de_DE.UTF-8", new_year_1970, "01.01.1970"},
        {"en_US.UTF-8", june_2024, "06/01/2024 01:30:00 PM"},
        {"C", june_2024, "06/01/24 13:30:00"},
        {"fi_FI.UTF-8", june_2024, "01.06.2024 13.30.00"},
        {"zh_HK.UTF-8", june_2024, "2024年06月01日 星期六 下午 01:30:00"},
        {"th_TH.UTF-8", june_2024, "01/06/2567 13:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        LoadRegionalFormats();
        EXPECT_EQ(DateTimeToText("", c.value), c.expected);
    }
}

TEST_F(LoadFromLocale, MissingLocaleGivesEveryDefault) {
    UseLocale("xx_YY.UTF-8");
    LoadRegionalFormats();
    const TRegionalFormats defaults;
    // These aren't the values of the C locale, which has MM/dd/yy and AM: a locale that can't be
    // found doesn't end up as C.
    EXPECT_EQ(RegionalFormats.ShortDatePattern, "m/d/yy");
    EXPECT_EQ(RegionalFormats.LongTimePattern, "h:mm:ss AMPM");
    EXPECT_EQ(RegionalFormats.DecimalSeparatorChar, '.');
    EXPECT_EQ(RegionalFormats.TimeAmText, "am");
    EXPECT_EQ(RegionalFormats.MonthNames, defaults.MonthNames);
    EXPECT_EQ(RegionalFormats.PrimaryLanguage, 9);
    EXPECT_TRUE(RegionalFormats.Eras.empty());
}

TEST_F(LoadFromLocale, LeavesTheProcessLocaleAlone) {
    // A null locale name only queries. The returned text may be overwritten by a later setlocale
    // call, so it is kept as a string.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    UseLocale("de_DE.UTF-8");
    LoadRegionalFormats();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    // Shows that the German locale was really read, without which the comparison above would prove
    // little.
    EXPECT_EQ(RegionalFormats.DecimalSeparatorChar, ',');
}
}  // namespace
}  // namespace quendra
