// What the Windows regional source reads from Wine's own locale data, for
// the locale LC_ALL of the wine process names. ctest runs this program once
// for each locale of the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/regional_formats.h"
#include "quendra/windows_locale_source.h"
#include "regional_formats_fixture.h"

namespace quendra {
namespace {

using namespace testing_support;

struct Row {
    std::string_view lc_all;
    const char* short_date;
    const char* long_date;
    const char* short_time;  // as the record composes it
    char date_separator;
    char decimal_separator;
    const char* am;
    const char* pm;
    int primary_language;
    const char* march;
    const char* sunday;
    const char* new_year_1970;  // 1970-01-01 13:05:09 in the empty pattern
};

// Wine's locale data differs from glibc's: German short dates without
// leading zeros, "AM"/"PM" markers even in German; C counts as en-US.
constexpr Row kTable[] = {
    {"de_DE.UTF-8", "d.M.yyyy", "dddd, d. MMMM yyyy", "hh:mm", '.', ',', "AM", "PM", 7, "März",
     "Sonntag", "1.1.1970 13:05:09"},
    {"en_US.UTF-8", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm AMPM", '/', '.', "AM", "PM", 9, "March",
     "Sunday", "1/1/1970 1:05:09 PM"},
    {"ja_JP.UTF-8", "yyyy/M/d", "yyyy年M月d日dddd", "h:mm", '/', '.', "午前", "午後", 17, "3月",
     "日曜日", "1970/1/1 13:05:09"},
    {"C", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm AMPM", '/', '.', "AM", "PM", 9, "March", "Sunday",
     "1/1/1970 1:05:09 PM"},
};

const Row* RowOfThisProcess() {
    const char* lc_all = std::getenv("LC_ALL");
    if (lc_all == nullptr) return nullptr;
    for (const Row& row : kTable) {
        if (row.lc_all == lc_all) return &row;
    }
    return nullptr;
}

using WindowsRegionalTable = RegionalFormatsTest;

TEST_F(WindowsRegionalTable, LoadsWhatWineGivesForTheLocale) {
    const Row* row = RowOfThisProcess();
    ASSERT_NE(row, nullptr) << "LC_ALL names no locale of the table";
    LoadRegionalFormats();
    const TRegionalFormats& f = RegionalFormats;
    EXPECT_EQ(f.ShortDatePattern, row->short_date);
    EXPECT_EQ(f.LongDatePattern, row->long_date);
    EXPECT_EQ(f.ShortTimePattern, row->short_time);
    EXPECT_EQ(f.DateSeparatorChar, row->date_separator);
    EXPECT_EQ(f.TimeSeparatorChar, ':');
    EXPECT_EQ(f.DecimalSeparatorChar, row->decimal_separator);
    EXPECT_EQ(f.TimeAmText, row->am);
    EXPECT_EQ(f.TimePmText, row->pm);
    EXPECT_EQ(f.PrimaryLanguage, row->primary_language);
    EXPECT_EQ(f.SubLanguage, 1);
    EXPECT_EQ(f.MonthNames[2], row->march);
    EXPECT_EQ(f.DayNames[0], row->sunday);
    EXPECT_TRUE(f.Eras.empty()) << "Wine's calendar is Gregorian whatever the locale";
    const TDateTime value = CalendarToDateTime(1970, 1, 1) + (13 * 3600 + 5 * 60 + 9) / 86400.0;
    EXPECT_EQ(DateTimeToText("", value), row->new_year_1970);
}

TEST_F(WindowsRegionalTable, ReadsTheRawItems) {
    const Row* row = RowOfThisProcess();
    ASSERT_NE(row, nullptr) << "LC_ALL names no locale of the table";
    const WindowsLocaleSource source;
    EXPECT_EQ(source.Read(LocaleItem::CalendarType), "1");
    EXPECT_EQ(source.Read(LocaleItem::PrimaryLanguage), std::to_string(row->primary_language));
    EXPECT_EQ(source.Read(LocaleItem::ShortDate), row->short_date);
    EXPECT_EQ(source.ReadName(NameList::DayNames, 0), row->sunday);
}

}  // namespace
}  // namespace quendra
