#include "quendra/date_time.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "civil_days.h"
#include "local_clock.h"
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
        // day 1 is a Monday (2)
        weekday = static_cast<unsigned>(static_cast<std::uint64_t>(day_number) % 7 + 1);
    }
    const std::uint32_t seconds = ms / 1'000;    // [0, 86399]
    const std::uint32_t minutes = seconds / 60;  // [0, 1439]
    return {static_cast<std::uint16_t>(date.year),
            static_cast<std::uint16_t>(date.month),
            static_cast<std::uint16_t>(date.day),
            static_cast<std::uint16_t>(weekday),
            static_cast<std::uint16_t>(minutes / 60),                 // hour [0, 23]
            static_cast<std::uint16_t>(minutes - minutes / 60 * 60),  // minute [0, 59]
            static_cast<std::uint16_t>(seconds - minutes * 60),       // second [0, 59]
            static_cast<std::uint16_t>(ms - seconds * 1'000)};        // millisecond [0, 999]
}

// A millisecond count as its magnitude and its sign.
struct TMilliseconds {
    std::uint64_t magnitude;
    bool negative;
};

// The x87 unit's own rounding, for the values the integer form leaves to it.
[[gnu::noinline]] TMilliseconds MillisecondsByX87(TDateTime value) {
    // A double times 86400000 is finite in extended precision, and a NaN or
    // infinity stays one for the rounding to reject, so the product needs no
    // check of its own.
    const std::int64_t count = RoundToInt64(static_cast<Extended>(value) * kMsPerDay);
    return {count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count),
            count < 0};
}

// The value in milliseconds, rounded as the extended product value * 86400000
// is rounded to an integer: twice, to the 64 bits of an extended significand,
// then to an integer, to nearest with ties to even each time. Done in integer
// arithmetic for values of 2^-21 to 2^31 days: a double that goes to the x87
// unit and comes back as an integer takes two trips through memory, which
// cost more than this.
[[gnu::always_inline]] inline TMilliseconds MillisecondCount(TDateTime value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto exponent = static_cast<unsigned>(bits >> 52 & 0x7FF);
    constexpr unsigned kLowest = 1023 - 21;  // the shift below stays within 63
    constexpr unsigned kHighest = 1023 + 30;
    if (exponent - kLowest > kHighest - kLowest) [[unlikely]] {
        // Below 2^-28 days, a third of a millisecond, every value rounds to 0.
        if (exponent < 1023 - 28) return {0, false};
        return MillisecondsByX87(value);
    }
    // value = significand * 2^(exponent - 1075) and 86400000 = 84375 * 2^10:
    // the product is exact * 2^-shift, where `exact` has 69 or 70 bits.
    const std::uint64_t significand = (bits & 0xF'FFFF'FFFF'FFFF) | 0x10'0000'0000'0000;
    __extension__ const unsigned __int128 exact =
        static_cast<unsigned __int128>(significand) * 84375;
    const unsigned shift = 1065 - exponent;  // [12, 63]
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = static_cast<std::uint64_t>(exact) & ((half << 1) - 1);
    // Rounding to 64 bits moves the product by at most 32 units (half of the
    // 6 bits it drops). Farther than that from a half millisecond, it cannot
    // move the product across it, nor onto it, and the product rounds as if
    // exact; nearer, the x87 unit rounds it.
    if (rest - half + 32 <= 64) [[unlikely]]
        return MillisecondsByX87(value);
    return {static_cast<std::uint64_t>((exact + half) >> shift), bits >> 63 != 0};  // < 2^58
}

}  // namespace

TDateTime CalendarToDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (!IsValidDate(year, month, day)) RaiseInvalidDate();
    const std::int64_t days = detail::DayNumberFromCivil(year, month, day) - kDayNumberOfZero;
    QUENDRA_ASSERT(days >= static_cast<std::int64_t>(kFirstDate) &&
                   days <= static_cast<std::int64_t>(kLastDate));
    return static_cast<TDateTime>(days);
}

namespace detail {

TDateTime DateTimeFromClock(const LocalClockReading& reading) {
    // A year outside 1..9999 must fail, not wrap into range through the 16-bit argument.
    if (reading.year < 1 || reading.year > 9999) RaiseInvalidDate();
    if (reading.month < 1 || reading.month > 12 || reading.day < 1 || reading.day > 31)
        RaiseInvalidDate();
    const TDateTime date = CalendarToDateTime(static_cast<std::uint16_t>(reading.year),
                                              static_cast<std::uint16_t>(reading.month),
                                              static_cast<std::uint16_t>(reading.day));
    if (reading.hour < 0 || reading.hour >= 24 || reading.minute < 0 || reading.minute >= 60 ||
        reading.second < 0 || reading.second >= 60 || reading.millisecond < 0 ||
        reading.millisecond >= 1000)
        RaiseInvalidTime();
    const std::int64_t ms = reading.hour * 3'600'000LL + reading.minute * 60'000LL +
                            reading.second * 1'000LL + reading.millisecond;  // [0, 86399999]
    const TDateTime time = StoreDouble(Divide(static_cast<Extended>(ms), kMsPerDay));
    return StoreDouble(Add(date, time));
}

}  // namespace detail

TSplitDateTime SplitDateTime(TDateTime value) {
    // Rounding once, on the whole value, keeps date and time in step: 0.4 ms
    // before midnight is midnight of the next day.
    const TMilliseconds count = MillisecondCount(value);
    const std::uint64_t days = count.magnitude / kMsPerDay;  // [0, 106751991167]
    // The whole-day count has 32 bits; a wider one is an integer-division fault.
    if (days > std::numeric_limits<std::uint32_t>::max()) throw EIntOverflow();
    const auto ms =
        static_cast<std::uint32_t>(count.magnitude - days * kMsPerDay);  // [0, 86399999]
    const std::int64_t day_number = count.negative
                                        ? kDayNumberOfZero - static_cast<std::int64_t>(days)
                                        : kDayNumberOfZero + static_cast<std::int64_t>(days);
    // day_number: [693594 - (2^32 - 1), 693594 + 2^32 - 1]
    return SplitParts(day_number, ms);
}

}  // namespace quendra
