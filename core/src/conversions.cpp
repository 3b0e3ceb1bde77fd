#include "quendra/conversions.h"

#include <algorithm>
#include <cstdint>

#include "civil_days.h"
#include "decimal_digits.h"
#include "quendra/date_time.h"
#include "quendra/extended.h"
#include "quendra/number_text.h"
#include "split_date_time_text.h"

namespace quendra {

namespace {

constexpr Extended kSecondsPerHour = 3600;
constexpr Extended kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerDay = 86400000;
// 1 January 1970 as a TDateTime.
constexpr TDateTime kUnixEpoch =
    detail::DayNumberFromCivil(1970, 1, 1) - detail::DayNumberFromCivil(1899, 12, 30);
static_assert(kUnixEpoch == 25569);

// A TDateTime before 30 December 1899 counts its whole days backwards but its
// time of day forwards from that day's midnight (-1.25 is 29 December 06:00),
// while the timestamp gives a linear count of days (-0.75 is 29 December
// 06:00). Folding the linear count into that form keeps the shown day and time
// those of the instant, so the reverse command gives the timestamp back.
// Rounding to whole milliseconds first keeps an instant just before midnight
// from falling back a whole day after the fold.
TDateTime FoldLinearDays(TDateTime linear) {
    if (linear >= 0) return linear;
    std::int64_t milliseconds = RoundToInt64(Multiply(linear, kMillisecondsPerDay));
    if (milliseconds >= 0) return linear;  // rounds to 30 December 1899 00:00
    std::int64_t days = milliseconds / kMillisecondsPerDay;
    std::int64_t time_of_day = milliseconds - days * kMillisecondsPerDay;  // (-86400000, 0]
    if (time_of_day == 0) return static_cast<TDateTime>(days);
    days -= 1;
    time_of_day += kMillisecondsPerDay;  // (0, 86400000)
    return StoreDouble(Subtract(days, Divide(time_of_day, kMillisecondsPerDay)));
}

// The decimal digits of a split field, zero-padded to min_digits, as the
// pattern tokens write them.
[[gnu::always_inline]] inline std::string NumberText(unsigned value, std::size_t min_digits) {
    char d[8];
    const auto size = static_cast<std::size_t>(detail::WriteNumber(d, value, min_digits) - d);
    // The usual sizes each as a copy of fixed size, which needs no call.
    switch (size) {
        case 1:
            return std::string(1, d[0]);
        case 2:
            return std::string{d[0], d[1]};
        case 4:
            return std::string{d[0], d[1], d[2], d[3]};
        default:
            return std::string(d, size);
    }
}

// hour * 3600 + minute * 60 + second in 32-bit two's-complement arithmetic:
// out-of-range clock texts wrap instead of invoking undefined behaviour.
std::int32_t WrappingClockSeconds(std::int32_t hour, const std::string& minute_text,
                                  const std::string& second_text) {
    std::uint32_t seconds = static_cast<std::uint32_t>(hour) * 3600u;
    seconds += static_cast<std::uint32_t>(ParseInteger(minute_text)) * 60u;
    seconds += static_cast<std::uint32_t>(ParseInteger(second_text));
    return static_cast<std::int32_t>(seconds);
}

// Inlined where the parsed numbers are at hand: extended arguments of a call
// travel through memory.
[[gnu::always_inline]] inline TDateTime LocalDateTime(Extended seconds, Extended hours) {
    const Extended local_seconds = Add(Multiply(hours, kSecondsPerHour), seconds);
    return FoldLinearDays(StoreDouble(Add(Divide(local_seconds, kSecondsPerDay), kUnixEpoch)));
}

}  // namespace

TDateTime TimestampToDateTime(Extended seconds, Extended hours) {
    return LocalDateTime(seconds, hours);
}

std::array<std::string, 7> ConvertTimestampToDate(const std::string& timestamp,
                                                  const std::string& offset) {
    const Extended seconds = ParseDecimal(timestamp);
    const Extended hours = ParseDecimal(offset);
    const TDateTime value = LocalDateTime(seconds, hours);
    // All seven texts show the same value: split it once. A value that cannot
    // be split fails here, as it would at the first text.
    const TSplitDateTime split = SplitDateTime(value);
    // "d", "m", "yyyy", "h", "n" and "s" are each a single number token: the
    // 24-hour clock (no marker) and the month (no hour before "m").
    return {NumberText(split.day, 1),
            NumberText(split.month, 1),
            NumberText(split.year, 4),
            NumberText(split.hour, 1),
            NumberText(split.minute, 1),
            NumberText(split.second, 1),
            detail::SplitDateTimeToText("", split)};
}

std::string ConvertDateToTimestamp(const std::string& day, const std::string& month,
                                   const std::string& year, const std::string& hour,
                                   const std::string& minute, const std::string& second,
                                   const std::string& offset) {
    const std::int32_t d = ParseInteger(day);
    const std::int32_t m = ParseInteger(month);
    const std::int32_t y = ParseInteger(year);
    // The calendar takes 16-bit arguments: wider values arrive as their low 16 bits.
    const TDateTime date =
        CalendarToDateTime(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                           static_cast<std::uint16_t>(d));
    const Extended day_seconds = Multiply(Subtract(date, kUnixEpoch), kSecondsPerDay);
    const std::int32_t clock_seconds = WrappingClockSeconds(ParseInteger(hour), minute, second);
    const Extended hours = ParseDecimal(offset);
    const Extended offset_seconds = Multiply(hours, kSecondsPerHour);
    return DecimalToText(Subtract(Add(day_seconds, clock_seconds), offset_seconds));
}

}  // namespace quendra
