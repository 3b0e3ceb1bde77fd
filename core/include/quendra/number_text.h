// Numbers as text and back.
//
// Both directions use RegionalFormats.DecimalSeparatorChar at the moment of the
// call, and never a thousands separator. Examples with "." as separator:
//
//   ParseInteger(" 42")        -> 42          ParseInteger("42 ") -> throws
//   ParseInteger("$FFFFFFFF")  -> -1          ParseInteger("0x10") -> 16
//   ParseDecimal(" 12.5 ")     -> 12.5        ParseDecimal("1e")   -> 1
//   ParseDecimal("1E-4999")    -> 0           ParseDecimal("1E4933") -> throws
//   DecimalToText(1.0L / 3)    -> "0.333333333333333"
//   DecimalToText(999999999999999.5L) -> "1E15"
//   DecimalToText(-1.5e-7L)    -> "-1.5E-7"
//   IntegerToText(-2147483647 - 1) -> "-2147483648"
//
// Failed parses raise EConvertError with the rejected text unchanged:
// "'%s' ist kein gültiger Integerwert" / "'%s' ist kein gültiger Gleitkommawert".
#pragma once

#include <cstdint>
#include <string>

#include "quendra/extended.h"

namespace quendra {

std::int32_t ParseInteger(const std::string& text);
long double ParseDecimal(const std::string& text);
// ParseDecimal of `text` times 10^decimal_shift (a shift of -9 to 9), the
// shift added to the text's own exponent before its one scaling step: the
// result is rounded once, never divided after parsing. "1105122190500" at -3
// is exactly ParseDecimal("1105122190.5"). Fails as ParseDecimal does, naming
// the text as given.
long double ParseDecimalScaled(const std::string& text, std::int32_t decimal_shift);

// The general form with 15 significant digits; "INF", "-INF", "NAN" and "0"
// for the special values and denormals. Never fails.
std::string DecimalToText(long double value);
std::string IntegerToText(std::int32_t value);

// v * 10^n through the table of powers of ten, each product rounded to the
// extended format; zero for n <= -5120.
long double ScaleByPowerOfTen(long double value, int n);

}  // namespace quendra
