// Where the regional settings come from.
//
// A LocaleSource answers each regional item in its raw form, the way a desktop
// regional-settings store keeps it: a date pattern such as "dd.MM.yyyy", a
// separator as a one-byte text, a numeric item as decimal text ("0", "1"), a
// name as UTF-8 text. std::nullopt means the item cannot be read.
// LoadRegionalFormats(source) turns these answers into RegionalFormats,
// applying the defaults, fallback names and pattern rules of the record.
//
// GlibcLocaleSource reads the user's default locale (LC_ALL, LC_*, LANG) with
// newlocale/nl_langinfo_l, never touching the process-wide C locale:
//
//   item                 de_DE.UTF-8     en_US.UTF-8     C / POSIX
//   ShortDate            "dd.MM.yyyy"    "MM/dd/yyyy"    "MM/dd/yy"
//   LongDate             unreadable      unreadable      unreadable
//   DateSeparator        "."             "/"             "/"
//   TimeSeparator        ":"             ":"             ":"
//   DecimalSeparator     ","             "."             "."
//   ClockHours (ITIME)   "1"             "0"             "1"
//   HourLeadingZero      "1"             "1"             "1"
//   MarkerFirst          "0"             "0"             "0"
//   AmText / PmText      "" / ""         "AM" / "PM"     "AM" / "PM"
//   CalendarType         "1"             "1"             "1"
//   PrimaryLanguage      "7"             "9"             unreadable
//   SubLanguage          "1"             "1"             unreadable
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quendra/regional_formats.h"

namespace quendra {

enum class LocaleItem {
    ShortDate,         // date pattern, e.g. "dd.MM.yyyy"
    LongDate,          // date pattern, e.g. "dddd, d. MMMM yyyy"
    DateSeparator,     // one byte, e.g. "."
    TimeSeparator,     // one byte, e.g. ":"
    DecimalSeparator,  // one byte, e.g. ","
    ClockHours,        // "0" 12-hour clock, "1" 24-hour clock
    HourLeadingZero,   // "0" hour without leading zero, "1" with
    MarkerFirst,       // "0" AM/PM marker after the time, "1" before it
    AmText,            // morning marker, may be empty
    PmText,            // afternoon marker, may be empty
    CalendarType,      // "1" Gregorian; "3", "4", "5" era calendars
    PrimaryLanguage,   // "7" German, "9" English, "17" Japanese, ...
    SubLanguage,       // for Chinese: "1" Traditional, "2" Simplified
};

enum class NameList { MonthAbbreviations, MonthNames, DayAbbreviations, DayNames };

class LocaleSource {
  public:
    virtual ~LocaleSource() = default;

    virtual std::optional<std::string> Read(LocaleItem item) const = 0;
    // entry counts from 0: January for the month lists, Sunday for the day
    // lists (0..11 and 0..6).
    virtual std::optional<std::string> ReadName(NameList list, int entry) const = 0;
    // The eras of the locale's alternative calendar, oldest first; empty when
    // it has none.
    virtual std::vector<TEra> Eras() const = 0;
};

// A snapshot of the user's default locale, taken when it is constructed.
// Texts in a locale of another character set are converted to UTF-8; a text
// that does not convert is unreadable. When the locale named by the
// environment does not exist, every item is unreadable and there are no eras.
class GlibcLocaleSource final : public LocaleSource {
  public:
    GlibcLocaleSource();

    std::optional<std::string> Read(LocaleItem item) const override;
    std::optional<std::string> ReadName(NameList list, int entry) const override;
    std::vector<TEra> Eras() const override;

  private:
    static constexpr int kItemCount = static_cast<int>(LocaleItem::SubLanguage) + 1;
    static constexpr int kNameListCount = static_cast<int>(NameList::DayNames) + 1;
    std::optional<std::string> items_[kItemCount];
    std::optional<std::string> names_[kNameListCount][12];
    std::vector<TEra> eras_;
};

// Fills RegionalFormats from `source`. Never fails: each item that is
// unreadable, too long (256 bytes or more) or malformed takes its default on
// its own. The record is replaced as a whole at the end.
void LoadRegionalFormats(const LocaleSource& source);

// A strftime date format as a date pattern, or std::nullopt when a conversion
// has no pattern equivalent. Literal letters are quoted, "/" and ":" stay
// separator placeholders, and two tokens of the same letter are kept apart
// by an empty quote:
//
//   "%d.%m.%Y"          -> "dd.MM.yyyy"
//   "%D"                -> "MM/dd/yy"        ("%F" -> "yyyy-MM-dd")
//   "%-d.%-m.%y"        -> "d.M.yy"          ("%e", "%_d" -> "d" as well)
//   "%A, %d ta %b"      -> "dddd, dd 'ta' MMM"
//   "%Y年%m月%d日"      -> "yyyy年MM月dd日"
//   "%EC %Ey"           -> "gg eeee"         (era name, year in the era)
//   "%d%d"              -> "dd''dd"
//   "%H:%M", "%^a", "%5d", "%Od", "%"  -> std::nullopt
std::optional<std::string> StrftimeToPattern(std::string_view format);

// Era entries in the form "direction:offset:start_date:end_date:name:format"
// (dates "yyyy/mm/dd", a negative year counting before year 1, end "+*" or
// "-*" for open ends) as TEra records, oldest first. Eras that end before 1
// January 0001 are dropped and one that starts before it is cut to start
// there; an entry that only continues the numbering of the era before it
// under the same name is merged into it; malformed entries are skipped:
//
//   {"+:2:2020/01/01:+*:R:%EC%Ey", "+:1:2019/05/01:2019/12/31:R:%EC"}
//       -> {2019-05-01 offset 1 direction +1 "R"}
//   {"+:1:1911/12/31:-*:M:%EC%Ey"}
//       -> {0001-01-01 offset 1911 direction -1 "M"}
std::vector<TEra> ErasFromEntries(const std::vector<std::string>& entries);

}  // namespace quendra
