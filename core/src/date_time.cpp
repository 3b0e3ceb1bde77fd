#include "quendra/date_time.h"

#include <cstdint>
#include <ctime>
#include <limits>

#include "civil_days.h"
#include "quendra/exceptions.h"
#include "quendra/extended.h"
#include "quendra_assert.h"

namespace quendra {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kDayNumberOfZero = 693'594;  // 30 December 1899

static_assert(kDayNumberOfZero == detail::DayNumberFromCivil(1899, 12, 30));

[[noreturn]] void RaiseInvalidDate() {
    throw EConvertError("Ungültiges Argument zum Codieren des Datums");
}

[[noreturn]] void RaiseInvalidTime() {
    throw EConvertError("Ungültiges Argument zum Codieren der Uhrzeit");
}

bool IsValidDate(unsigned year, unsigned month, unsigned day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= detail::DaysInMonth(year, month);
}

// Day number and milliseconds since midnight -> the split form. Date parts
// are 0 up to day number 0; years past 65535 keep their low 16 bits, the
// width of the field. Built as one aggregate so that it leaves in registers.
TSplitDateTime SplitParts(std::int64_t day_number, std::uint32_t ms) {
    QUENDRA_ASSERT(ms < kMsPerDay);
    QUENDRA_ASSERT(day_number >= kDayNumberOfZero - std::int64_t{UINT32_MAX} &&
                   day_number <= kDayNumberOfZero + std::int64_t{UINT32_MAX});
    detail::TCivilDate date{0, 0, 0};
    unsigned weekday = 0;
    if (day_number > 0) {
        date = detail::CivilFromDayNumber(day_number);
        weekday = static_cast<unsigned>(day_number % 7 + 1);  // day 1 is a Monday (2)
    }
    return {static_cast<std::uint16_t>(date.year),
            static_cast<std::uint16_t>(date.month),
            static_cast<std::uint16_t>(date.day),
            static_cast<std::uint16_t>(weekday),
            static_cast<std::uint16_t>(ms / 3'600'000),       // hour [0, 23]
            static_cast<std::uint16_t>(ms / 60'000 % 60),     // minute [0, 59]
            static_cast<std::uint16_t>(ms % 60'000 / 1'000),  // second [0, 59]
            static_cast<std::uint16_t>(ms % 1'000)};          // millisecond [0, 999]
}

}  // namespace

TDateTime CalendarToDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (!IsValidDate(year, month, day)) RaiseInvalidDate();
    const std::int64_t days = detail::DayNumberFromCivil(year, month, day) - kDayNumberOfZero;
    QUENDRA_ASSERT(days >= static_cast<std::int64_t>(kFirstDate) &&
                   days <= static_cast<std::int64_t>(kLastDate));
    return static_cast<TDateTime>(days);
}

TDateTime CurrentDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tzset();  // follow a changed TZ, as the desktop's clock would
    std::tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) RaiseInvalidDate();
    // A year outside 1..9999 must fail, not wrap into range through the 16-bit argument.
    const long long year = local.tm_year + 1900LL;
    if (year < 1 || year > 9999) RaiseInvalidDate();
    const TDateTime date = CalendarToDateTime(static_cast<std::uint16_t>(year),
                                              static_cast<std::uint16_t>(local.tm_mon + 1),
                                              static_cast<std::uint16_t>(local.tm_mday));
    if (local.tm_hour >= 24 || local.tm_min >= 60 || local.tm_sec >= 60) RaiseInvalidTime();
    const std::int64_t ms = local.tm_hour * 3'600'000LL + local.tm_min * 60'000LL +
                            local.tm_sec * 1'000LL + now.tv_nsec / 1'000'000;  // [0, 86399999]
    const TDateTime time = StoreDouble(Divide(static_cast<Extended>(ms), kMsPerDay));
    return StoreDouble(Add(date, time));
}

TSplitDateTime SplitDateTime(TDateTime value) {
    // Rounding once, on the whole value, keeps date and time in step: 0.4 ms
    // before midnight is midnight of the next day.
    const std::int64_t count = RoundToInt64(Multiply(value, kMsPerDay));  // [-2^63, 2^63)
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::uint64_t days = magnitude / kMsPerDay;  // [0, 106751991167]
    // The whole-day count has 32 bits; a wider one is an integer-division fault.
    if (days > std::numeric_limits<std::uint32_t>::max()) throw EIntOverflow();
    const auto ms = static_cast<std::uint32_t>(magnitude % kMsPerDay);  // [0, 86399999]
    const std::int64_t day_number = count < 0 ? kDayNumberOfZero - static_cast<std::int64_t>(days)
                                              : kDayNumberOfZero + static_cast<std::int64_t>(days);
    // day_number: [693594 - (2^32 - 1), 693594 + 2^32 - 1]
    return SplitParts(day_number, ms);
}

}  // namespace quendra
