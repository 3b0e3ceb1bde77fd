// Where the regional settings come from.
//
// A LocaleSource answers each regional item in its raw form, the way a desktop
// regional-settings store keeps it: a date pattern such as "dd.MM.yyyy", a
// separator as a one-byte text, a numeric item as decimal text ("0", "1"), a
// name as UTF-8 text. std::nullopt means the item cannot be read.
// LoadRegionalFormats(source) (regional_formats.h) turns these answers into
// RegionalFormats, applying the defaults, fallback names and pattern rules of
// the record.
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

// A source that reads every item once, when it is made, and answers from that
// record afterwards, so that later changes of the environment cannot mix two
// settings in one reading. Each platform's source fills the record in its
// constructor.
class RecordedLocaleSource : public LocaleSource {
  public:
    std::optional<std::string> Read(LocaleItem item) const override;
    std::optional<std::string> ReadName(NameList list, int entry) const override;
    std::vector<TEra> Eras() const override;

  protected:
    static constexpr int kItemCount = static_cast<int>(LocaleItem::SubLanguage) + 1;
    static constexpr int kNameListCount = static_cast<int>(NameList::DayNames) + 1;
    std::optional<std::string> items_[kItemCount];
    std::optional<std::string> names_[kNameListCount][12];
    std::vector<TEra> eras_;
};

// A snapshot of the user's default locale, taken when it is constructed.
// Texts in a locale of another character set are converted to UTF-8; a text
// that does not convert is unreadable. When the locale named by the
// environment does not exist, every item is unreadable and there are no eras.
class GlibcLocaleSource final : public RecordedLocaleSource {
  public:
    GlibcLocaleSource();
};

}  // namespace quendra
