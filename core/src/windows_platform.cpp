// The platform parts of the core on Windows: the local and UTC clocks, the
// way the x87 control word is loaded, and the user's regional source.
#include <windows.h>

#include <cstdint>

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

// The system time counts 100-nanosecond ticks from 1601-01-01 00:00:00 UTC.
std::int64_t UnixSecondsNow() {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kTicksBefore1970 = 116'444'736'000'000'000;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    const std::int64_t since_1970 = ticks - kTicksBefore1970;
    // Rounded down for the (theoretical) clock before 1970 too.
    return since_1970 / kTicksPerSecond - (since_1970 % kTicksPerSecond < 0 ? 1 : 0);
}

void LoadRegionalFormats() { LoadRegionalFormats(WindowsLocaleSource()); }

namespace detail {

// Windows x64 starts each thread with the x87 precision at 53 bits, and the
// C library's _control87 does not set the precision on x64 (its precision
// mask is documented as unsupported there): the word is loaded directly.
void LoadX87ControlWord(unsigned short control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

}  // namespace detail

}  // namespace quendra
