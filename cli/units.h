// Units of the timestamps read.
//
// A timestamp in milli-, micro- or nanoseconds is parsed with its decimal
// exponent lowered by 3, 6 or 9, so "1105122190500" in ms is exactly the
// value of "1105122190.5" in seconds. TUnit::Automatic chooses by the digits
// of the whole part, without sign and leading zeros: up to 11 digits seconds,
// 12 to 14 milliseconds, 15 to 17 microseconds, 18 and more nanoseconds; a
// text with an exponent is seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendra_convert {

enum class TUnit { Seconds, Milliseconds, Microseconds, Nanoseconds, Automatic };

// "s", "ms", "us", "ns" or "auto"; std::nullopt for anything else.
std::optional<TUnit> UnitFromName(std::string_view name);
// "s", "ms", "us" or "ns".
std::string_view UnitName(TUnit unit);

// The unit a timestamp text is read in; never Automatic.
TUnit ResolveUnit(TUnit unit, std::string_view timestamp);

// The timestamp's value in seconds, in extended precision. Raises
// EConvertError naming the text as given when it is not a number.
long double ParseTimestamp(const std::string& timestamp, TUnit resolved_unit);

}  // namespace quendra_convert
