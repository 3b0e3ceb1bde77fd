// The user's regional settings on Windows.
//
// WindowsLocaleSource answers each item from GetLocaleInfoW for the user's
// default locale, converting the UTF-16 text to UTF-8 (the narrow functions
// would answer in the ANSI code page). Under Wine the user locale follows
// LC_ALL of the wine process; measured there:
//
//   item                 de-DE                 en-US / C             ja-JP
//   ShortDate            "d.M.yyyy"            "M/d/yyyy"            "yyyy/M/d"
//   LongDate             "dddd, d. MMMM yyyy"  "dddd, MMMM d, yyyy"  "yyyy年M月d日dddd"
//   DateSeparator        "."                   "/"                   "/"
//   TimeSeparator        ":"                   ":"                   ":"
//   DecimalSeparator     ","                   "."                   "."
//   ClockHours (ITIME)   "1"                   "0"                   "1"
//   HourLeadingZero      "1"                   "0"                   "0"
//   MarkerFirst          "0"                   "0"                   "0"
//   AmText / PmText      "AM" / "PM"           "AM" / "PM"           "午前" / "午後"
//   CalendarType         "1"                   "1"                   "1"
//   PrimaryLanguage      "7"                   "9"                   "17"
//   SubLanguage          "1"                   "1"                   "1"
//
// The eras are those of the user's calendar when it is an era calendar
// (types 3, 4 and 5), found by formatting dates in it; none otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quendra/locale_source.h"

namespace quendra {

// The Windows calls the source makes. Each behaves as its Windows function
// for the user's default locale: it writes at most `size` UTF-16 units,
// the terminating NUL included, and returns the count written, or 0 when it
// fails.
class WindowsLocaleCalls {
  public:
    virtual ~WindowsLocaleCalls() = default;

    // GetLocaleInfoW with an LCTYPE.
    virtual int LocaleInfo(unsigned long type, wchar_t* buffer, int size) const = 0;
    // GetDateFormatW with DATE_USE_ALT_CALENDAR for a date of the years 1..9999.
    virtual int AltCalendarDate(int year, int month, int day, const wchar_t* pattern,
                                wchar_t* buffer, int size) const = 0;
};

// A snapshot of the user's default locale, taken when it is constructed. A
// text that is longer than 255 UTF-16 units, not terminated within the
// count the call gave, or not valid UTF-16 is unreadable.
class WindowsLocaleSource final : public RecordedLocaleSource {
  public:
    WindowsLocaleSource();  // the real Windows calls
    explicit WindowsLocaleSource(const WindowsLocaleCalls& calls);
};

}  // namespace quendra
