// The platform parts of the core on Windows: the local clock, the way the
// x87 control word is loaded, and the user's regional source.
#include <windows.h>

#include "local_clock.h"
#include "quendra/date_time.h"
#include "quendra/regional_formats.h"
#include "quendra/windows_locale_source.h"
#include "x87_control.h"

namespace quendra {

TDateTime CurrentDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return detail::DateTimeFromClock(
        {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds});
}

void LoadRegionalFormats() { LoadRegionalFormats(WindowsLocaleSource()); }

namespace detail {

// Windows x64 starts each thread with the x87 precision at 53 bits, and the
// C library's _control87 leaves the precision alone on x64: the word is
// loaded directly.
void LoadX87ControlWord(unsigned short control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

}  // namespace detail

}  // namespace quendra
