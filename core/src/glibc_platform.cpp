// The platform parts of the core on Linux (glibc): the local clock, the way
// the x87 control word is loaded, and the user's regional source.
#include <fpu_control.h>

#include <cstdint>
#include <ctime>

#include "local_clock.h"
#include "quendra/date_time.h"
#include "quendra/extended.h"
#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"
#include "x87_control.h"

namespace quendra {

TDateTime CurrentDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tzset();  // follow a changed TZ, as the desktop's clock would
    std::tm local{};
    // A time localtime_r cannot break down reads as year 0, an invalid date.
    if (localtime_r(&now.tv_sec, &local) == nullptr) local.tm_year = -1900;
    return detail::DateTimeFromClock({local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min, local.tm_sec,
                                      static_cast<int>(now.tv_nsec / 1'000'000)});
}

// tv_nsec is never negative, so tv_sec is already rounded down.
std::int64_t UnixSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

void LoadRegionalFormats() { LoadRegionalFormats(GlibcLocaleSource()); }

namespace detail {

void LoadX87ControlWord(unsigned short control) {
    fpu_control_t word = control;
    _FPU_SETCW(word);
}

}  // namespace detail

}  // namespace quendra
