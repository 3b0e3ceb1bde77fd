#include "units.h"

#include <cstddef>

#include "quendra/number_text.h"

namespace quendra_convert {

namespace {

struct TUnitEntry {
    std::string_view name;
    TUnit unit;
    std::int32_t decimal_shift;
};

constexpr TUnitEntry kUnits[] = {
    {"s", TUnit::Seconds, 0},        {"ms", TUnit::Milliseconds, -3},
    {"us", TUnit::Microseconds, -6}, {"ns", TUnit::Nanoseconds, -9},
    {"auto", TUnit::Automatic, 0},
};

const TUnitEntry& EntryOf(TUnit unit) { return kUnits[static_cast<std::size_t>(unit)]; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of the whole part, without leading spaces, sign and leading zeros.
std::size_t WholeDigits(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    if (text[at] == '+' || text[at] == '-') ++at;
    while (at < text.size() && text[at] == '0') ++at;
    std::size_t count = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++count;
    return count;
}

}  // namespace

std::optional<TUnit> UnitFromName(std::string_view name) {
    for (const TUnitEntry& entry : kUnits) {
        if (entry.name == name) return entry.unit;
    }
    return std::nullopt;
}

std::string_view UnitName(TUnit unit) { return EntryOf(unit).name; }

TUnit ResolveUnit(TUnit unit, std::string_view timestamp) {
    if (unit != TUnit::Automatic) return unit;
    // The whole part ends at the first byte that is no digit, whatever the
    // separator; an "e" anywhere can only be an exponent.
    if (timestamp.find_first_of("eE") != std::string_view::npos) return TUnit::Seconds;
    const std::size_t digits = WholeDigits(timestamp);
    if (digits <= 11) return TUnit::Seconds;
    if (digits <= 14) return TUnit::Milliseconds;
    if (digits <= 17) return TUnit::Microseconds;
    return TUnit::Nanoseconds;
}

long double ParseTimestamp(const std::string& timestamp, TUnit resolved_unit) {
    return quendra::ParseDecimalScaled(timestamp, EntryOf(resolved_unit).decimal_shift);
}

}  // namespace quendra_convert
