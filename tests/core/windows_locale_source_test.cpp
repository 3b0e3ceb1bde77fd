// WindowsLocaleSource on answers of a fake of the Windows calls: the item
// each setting comes from, the conversion to UTF-8, broken answers and the
// era scan.
#include "quendra/windows_locale_source.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/regional_formats.h"
#include "regional_formats_fixture.h"

namespace quendra {
namespace {

using namespace testing_support;

// How one GetLocaleInfoW call answers: the text it writes (NUL included
// only when `terminate`) and the count it returns (by default the true one).
struct Answer {
    // Not explicit, so the tables below can write an answer as a braced text.
    Answer(std::wstring text, std::optional<int> count = std::nullopt, bool terminate = true)
        : text(std::move(text)), count(count), terminate(terminate) {}

    std::wstring text;
    // Changes only the number returned, not what is written, so a test can make the two disagree.
    std::optional<int> count;
    bool terminate;
};

// Stands in for Windows. A setting that a test leaves out of `info` returns 0, the way a failed
// call does, so each test lists just the items it is about.
class FakeCalls final : public WindowsLocaleCalls {
  public:
    std::map<unsigned long, Answer> info;
    // Era name and year of a date in the alternative calendar; none fails.
    std::function<std::optional<std::wstring>(int, int, int, std::wstring_view)> alt_date;
    // Mutable because the calls are const. Failed calls count too, as the counter goes up before
    // `alt_date` is looked at.
    mutable int alt_calls = 0;

    int LocaleInfo(unsigned long type, wchar_t* buffer, int size) const override {
        const auto found = info.find(type);
        if (found == info.end()) return 0;
        return Write(found->second, buffer, size);
    }
    int AltCalendarDate(int year, int month, int day, const wchar_t* pattern, wchar_t* buffer,
                        int size) const override {
        ++alt_calls;
        if (!alt_date) return 0;
        const std::optional<std::wstring> text = alt_date(year, month, day, pattern);
        return text ? Write(Answer{*text}, buffer, size) : 0;
    }

  private:
    // As Windows does, a text that does not fit is a failure.
    static int Write(const Answer& answer, wchar_t* buffer, int size) {
        // The NUL needs room as well: 255 units take 256 places and 256 units take 257. An
        // unterminated text needs only its own length.
        const int needed = static_cast<int>(answer.text.size()) + (answer.terminate ? 1 : 0);
        if (needed > size) return 0;
        std::copy(answer.text.begin(), answer.text.end(), buffer);
        if (answer.terminate) buffer[answer.text.size()] = L'\0';
        // A count given by the test is returned unchecked, even 4096 after only three units were
        // written.
        return answer.count.value_or(needed);
    }
};

// Each item has its own text, so a setting read from the wrong item shows up as a wrong value. The
// item numbers are those of the Windows headers.
TEST(WindowsLocaleSource, ReadsEachSettingFromItsItemInUtf8) {
    FakeCalls calls;
    calls.info = {
        {LOCALE_SSHORTDATE, {L"d.M.yyyy"}},
        {LOCALE_SLONGDATE, {L"yyyy\u5e74M\u6708d\u65e5"}},
        {LOCALE_SDATE, {L"."}},
        {LOCALE_STIME, {L":"}},
        {LOCALE_SDECIMAL, {L","}},
        {LOCALE_ITIME, {L"0"}},
        {LOCALE_ITLZERO, {L"1"}},
        {LOCALE_ITIMEMARKPOSN, {L"1"}},
        {LOCALE_S1159, {L"\u5348\u524d"}},
        {LOCALE_S2359, {L""}},
        {LOCALE_ICALENDARTYPE, {L"1"}},
        {LOCALE_ILANGUAGE, {L"0804"}},
        {LOCALE_SMONTHNAME1, {L"J\u00e4nner"}},
        {LOCALE_SMONTHNAME12, {L"\U0001D50Eec"}},  // a character beyond 16 bits
        {LOCALE_SABBREVMONTHNAME3, {L"M\u00e4r"}},
        {LOCALE_SDAYNAME7, {L"Sonntag"}},
        {LOCALE_SDAYNAME1, {L"Montag"}},
        {LOCALE_SDAYNAME6, {L"Samstag"}},
        {LOCALE_SABBREVDAYNAME7, {L"So"}},
    };
    const WindowsLocaleSource source(calls);
    EXPECT_EQ(source.Read(LocaleItem::ShortDate), "d.M.yyyy");
    EXPECT_EQ(source.Read(LocaleItem::LongDate), "yyyy年M月d日");
    EXPECT_EQ(source.Read(LocaleItem::DateSeparator), ".");
    EXPECT_EQ(source.Read(LocaleItem::TimeSeparator), ":");
    EXPECT_EQ(source.Read(LocaleItem::DecimalSeparator), ",");
    EXPECT_EQ(source.Read(LocaleItem::ClockHours), "0");
    EXPECT_EQ(source.Read(LocaleItem::HourLeadingZero), "1");
    EXPECT_EQ(source.Read(LocaleItem::MarkerFirst), "1");
    EXPECT_EQ(source.Read(LocaleItem::AmText), "午前");
    // An empty text is a valid answer, as its NUL still makes the count 1. It must stay distinct
    // from nullopt, which means the setting could not be read.
    EXPECT_EQ(source.Read(LocaleItem::PmText), "");
    EXPECT_EQ(source.Read(LocaleItem::CalendarType), "1");
    // The identifier is hexadecimal with the primary language in its low ten bits and the
    // sublanguage above them: 0x0804 & 0x3FF is 4, and 0x0804 >> 10 is 2.
    EXPECT_EQ(source.Read(LocaleItem::PrimaryLanguage), "4");  // Chinese,
    EXPECT_EQ(source.Read(LocaleItem::SubLanguage), "2");      // Simplified
    EXPECT_EQ(source.ReadName(NameList::MonthNames, 0), "Jänner");
    EXPECT_EQ(source.ReadName(NameList::MonthNames, 11), "\U0001D50Eec");
    // February is not in the fake, so this is the failed call and not a bad index.
    EXPECT_EQ(source.ReadName(NameList::MonthNames, 1), std::nullopt);
    EXPECT_EQ(source.ReadName(NameList::MonthAbbreviations, 2), "Mär");
    // Windows numbers its day items from Monday, with Sunday as the seventh, while the list starts
    // on Sunday. Index 0 therefore reads LOCALE_SDAYNAME7 and index 1 reads LOCALE_SDAYNAME1.
    EXPECT_EQ(source.ReadName(NameList::DayNames, 0), "Sonntag");  // Sunday first
    EXPECT_EQ(source.ReadName(NameList::DayNames, 1), "Montag");
    EXPECT_EQ(source.ReadName(NameList::DayNames, 6), "Samstag");
    EXPECT_EQ(source.ReadName(NameList::DayAbbreviations, 0), "So");
    // The fake does answer LOCALE_SDAYNAME7, so index 7 has to be refused by its range and not by
    // a failing call.
    EXPECT_EQ(source.ReadName(NameList::DayNames, 7), std::nullopt);
    // In the Windows numbering the item just before LOCALE_SMONTHNAME1 is LOCALE_SABBREVDAYNAME7,
    // which the fake answers with "So". Without a range check, index -1 could return that.
    EXPECT_EQ(source.ReadName(NameList::MonthNames, -1), std::nullopt);
    EXPECT_TRUE(source.Eras().empty());
    EXPECT_EQ(calls.alt_calls, 0) << "a Gregorian calendar needs no era scan";
}

TEST(WindowsLocaleSource, BrokenAnswersAreUnreadable) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> expected;
    };
    // A count is believed only if it fits the buffer and the last unit it covers is the NUL. With
    // "abc" and a count of 2 that last unit is b, so the text is refused. With "ab", NUL, "cd" the
    // count of 6 does end on a NUL, and the text stops at the first one. Unpaired surrogates make
    // the whole text unreadable instead of being replaced.
    const Case cases[] = {
        {"empty", {L""}, ""},
        {"255 units", {std::wstring(255, L'x')}, std::string(255, 'x')},
        {"256 units do not fit", {std::wstring(256, L'x')}, std::nullopt},
        {"count beyond the buffer", {L"ab", 4096}, std::nullopt},
        {"negative count", {L"ab", -1}, std::nullopt},
        {"not terminated", {L"ab", std::nullopt, false}, std::nullopt},
        {"count short of the NUL", {L"abc", 2}, std::nullopt},
        {"NUL inside the count", {std::wstring(L"ab\0cd", 5)}, "ab"},
        {"lone high surrogate at the end", {L"a\xD835"}, std::nullopt},
        {"high surrogate before a letter", {L"\xD835z"}, std::nullopt},
        {"lone low surrogate", {L"\xDD0E"}, std::nullopt},
        {"surrogate pair", {L"\xD835\xDD0E"}, "\U0001D50E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCalls calls;
        // The same answer serves a setting and a name, as both ways of reading must apply the same
        // checks.
        calls.info = {{LOCALE_SSHORTDATE, c.answer}, {LOCALE_SMONTHNAME5, c.answer}};
        const WindowsLocaleSource source(calls);
        EXPECT_EQ(source.Read(LocaleItem::ShortDate), c.expected);
        EXPECT_EQ(source.ReadName(NameList::MonthNames, 4), c.expected);
    }
}

TEST(WindowsLocaleSource, LanguageComesFromTheLanguageIdentifier) {
    struct Case {
        const wchar_t* identifier;
        std::optional<std::string> primary;
        std::optional<std::string> sub;
    };
    // 0x0C04 splits into 4 and 3, and 0x0411 into 17 and 1. The refused rows are a zero language,
    // an empty text, a letter that is no hex digit, five digits, and a sign, which a lenient
    // number parser would accept. Both halves fail together.
    const Case cases[] = {
        {L"0407", "7", "1"},
        {L"0411", "17", "1"},
        {L"0404", "4", "1"},
        {L"0C04", "4", "3"},
        {L"0000", std::nullopt, std::nullopt},
        {L"", std::nullopt, std::nullopt},
        {L"04G7", std::nullopt, std::nullopt},
        {L"10407", std::nullopt, std::nullopt},
        {L"-407", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.identifier)));
        FakeCalls calls;
        calls.info = {{LOCALE_ILANGUAGE, {c.identifier}}};
        const WindowsLocaleSource source(calls);
        EXPECT_EQ(source.Read(LocaleItem::PrimaryLanguage), c.primary);
        EXPECT_EQ(source.Read(LocaleItem::SubLanguage), c.sub);
    }
}

// ---- Eras --------------------------------------------------------------------

struct FakeEra {
    // The first day of the era.
    int year, month, day;
    const wchar_t* name;
};

// A Japanese-like calendar that cannot format dates before its first era.
std::optional<std::wstring> JapaneseDate(int year, int month, int day, std::wstring_view pattern) {
    static const FakeEra eras[] = {{1868, 10, 23, L"明治"},
                                   {1912, 7, 30, L"大正"},
                                   {1926, 12, 25, L"昭和"},
                                   {1989, 1, 8, L"平成"},
                                   {2019, 5, 1, L"令和"}};
    const FakeEra* in = nullptr;
    for (const FakeEra& era : eras) {
        // The tuples compare by year, then month, then day. The eras are in ascending order, so
        // the last match is the one the date lies in.
        if (std::tie(year, month, day) >= std::tie(era.year, era.month, era.day)) in = &era;
    }
    if (in == nullptr) return std::nullopt;
    if (pattern == L"gg") return std::wstring(in->name);
    // The year an era begins in counts as 1, so 1989 is year 64 of the era begun in 1926 and year
    // 1 of the one begun in 1989.
    if (pattern == L"yyyy") return std::to_wstring(year - in->year + 1);
    return std::nullopt;
}

TEST(WindowsLocaleSource, ScansTheErasOfAnEraCalendar) {
    FakeCalls calls;
    calls.info = {{LOCALE_ICALENDARTYPE, {L"3"}}};
    calls.alt_date = JapaneseDate;
    const WindowsLocaleSource source(calls);
    ExpectEras(source.Eras(), {TEra{1868, 10, 23, 1, 1, "明治"}, TEra{1912, 7, 30, 1, 1, "大正"},
                               TEra{1926, 12, 25, 1, 1, "昭和"}, TEra{1989, 1, 8, 1, 1, "平成"},
                               TEra{2019, 5, 1, 1, 1, "令和"}});
    // The first and last era start some 55,000 days apart, so a scan day by day would go far
    // beyond this limit.
    EXPECT_LT(calls.alt_calls, 200) << "the scan bisects instead of walking the days";
}

TEST(WindowsLocaleSource, EraScanSurvivesBrokenAnswers) {
    struct Case {
        const char* name;
        std::function<std::optional<std::wstring>(int, int, int, std::wstring_view)> alt_date;
        std::size_t eras;
    };
    // The empty function makes each call fail. Names that change daily would give an era per day,
    // so the scan must stop, and it does at 256. A name that cannot be converted yields no era,
    // but an unreadable year does not cost the era its name.
    const Case cases[] = {
        {"every call fails", nullptr, 0},
        {"a new name every day",
         [](int year, int month, int day, std::wstring_view) {
             // Builds a different text for each date, such as 19890108 for 8 January 1989.
             return std::optional<std::wstring>(std::to_wstring(year * 10000 + month * 100 + day));
         },
         256},
        {"not valid UTF-16",
         [](int, int, int, std::wstring_view) { return std::optional<std::wstring>(L"\xD800"); },
         0},
        {"a year that is no number",
         [](int, int, int, std::wstring_view pattern) {
             return std::optional<std::wstring>(pattern == L"gg" ? L"X" : L"12a");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCalls calls;
        calls.info = {{LOCALE_ICALENDARTYPE, {L"4"}}};
        calls.alt_date = c.alt_date;
        const WindowsLocaleSource source(calls);
        EXPECT_EQ(source.Eras().size(), c.eras);
    }
    FakeCalls calls;
    calls.info = {{LOCALE_ICALENDARTYPE, {L"5"}}};
    calls.alt_date = [](int, int, int, std::wstring_view pattern) {
        return std::optional<std::wstring>(pattern == L"gg" ? L"X" : L"12a");
    };
    // One name for all dates means one era, starting on the first day of year 1. The year "12a" is
    // not read as 12; a 1 takes its place.
    ExpectEras(WindowsLocaleSource(calls).Eras(), {TEra{1, 1, 1, 1, 1, "X"}});
}

// ---- Through LoadRegionalFormats --------------------------------------------------

using LoadFromWindows = RegionalFormatsTest;

TEST_F(LoadFromWindows, EraCalendarPatternsRenderTheScannedEras) {
    FakeCalls calls;
    calls.info = {{LOCALE_ICALENDARTYPE, {L"3"}},
                  {LOCALE_SSHORTDATE, {L"gg y/M/d"}},
                  {LOCALE_ILANGUAGE, {L"0411"}}};
    calls.alt_date = JapaneseDate;
    // Fills the global RegionalFormats, which the checks below read. Items missing from the fake
    // fail, and loading has to cope with that.
    LoadRegionalFormats(WindowsLocaleSource(calls));
    // The Windows era name "gg" becomes "ggg", and the year "y" becomes "e", the year within the
    // era.
    EXPECT_EQ(RegionalFormats.ShortDatePattern, "ggg e/M/d");
    const std::string& pattern = RegionalFormats.ShortDatePattern;
    // The last day of one era and the first of the next: 1989 - 1926 + 1 gives 64, and a day later
    // the count is back at 1.
    EXPECT_EQ(DateTimeToText(pattern, CalendarToDateTime(1989, 1, 7)), "昭和 64/1/7");
    EXPECT_EQ(DateTimeToText(pattern, CalendarToDateTime(1989, 1, 8)), "平成 1/1/8");
}

}  // namespace
}  // namespace quendra
