#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_digits.h"
#include "decimal_separator.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"
#include "quendra_assert.h"

namespace quendra {

namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kTenTo15 = 1000000000000000;  // 16 digits: one past 15 nines
constexpr Extended kTenTo17 = 1e17L;
constexpr Extended kTenTo18 = 1e18L;

// E with 2^E <= magnitude < 2^(E+1), for a positive normal finite magnitude:
// the biased exponent sits in bits 64..78 of the extended format.
int BinaryExponent(Extended magnitude) {
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&magnitude) + 8,
                sizeof sign_and_exponent);
    return (sign_and_exponent & 0x7FFF) - 16383;
}

// The magnitude as 0.D x 10^exponent, D being an integer of exactly 18 digits.
struct DecimalDigits {
    std::uint64_t digits;  // [10^17, 10^18)
    int exponent;
};

// The decimal exponent is first estimated from the binary one
// (19728 / 65536 is just below log10(2)). An estimate one too high shows as
// fewer than 18 digits and is redone one lower; one too low gives 19 digits,
// and y is divided by 10 instead.
DecimalDigits EighteenDigits(Extended magnitude) {
    int exponent = ((BinaryExponent(magnitude) * 19728) >> 16) + 1;  // floor, then + 1
    Extended y = std::rintl(ScaleByPowerOfTen(magnitude, 18 - exponent));
    if (y < kTenTo17) {
        --exponent;
        y = std::rintl(ScaleByPowerOfTen(magnitude, 18 - exponent));
    }
    if (y >= kTenTo18) {
        y /= 10;
        ++exponent;
    }
    y = std::rintl(y);
    const auto digits = static_cast<std::uint64_t>(std::llrintl(y));
    QUENDRA_ASSERT(digits >= 100'000'000'000'000'000u && digits < 1'000'000'000'000'000'000u);
    return {digits, exponent};
}

// Rounds D half up on its 16th digit to at most 15 significant digits, written
// to `out` without trailing zeros; returns how many were written.
int FifteenDigits(DecimalDigits& d, char* out) {
    std::uint64_t leading = d.digits / 1000;  // the first 15 digits
    if ((d.digits / 100) % 10 >= 5 && ++leading == kTenTo15) {
        leading = kTenTo15 / 10;
        ++d.exponent;
    }
    int count = kSignificantDigits;
    while (leading % 10 == 0) {
        leading /= 10;
        --count;
    }
    detail::WriteDigits(out + count, static_cast<std::size_t>(count), leading);
    return count;
}

char* WriteUnsigned(std::uint32_t value, char* out) {
    const std::size_t count = detail::DigitCount(value);
    detail::WriteDigits(out + count, count, value);
    return out + count;
}

char* WriteExponentForm(const char* digits, int count, int exponent, char separator, char* out) {
    *out++ = digits[0];
    if (count > 1) {
        *out++ = separator;
        out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    int power = exponent - 1;
    if (power < 0) *out++ = '-';
    return WriteUnsigned(static_cast<std::uint32_t>(power < 0 ? -power : power), out);
}

// 1 <= exponent <= 15: the integer part, zero-padded, then any fraction.
char* WriteIntegerForm(const char* digits, int count, int exponent, char separator, char* out) {
    for (int i = 0; i < exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent) {
        *out++ = separator;
        out = std::copy(digits + exponent, digits + count, out);
    }
    return out;
}

// -3 <= exponent <= 0: "0", the separator and -exponent zeros before the digits.
char* WriteFractionForm(const char* digits, int count, int exponent, char separator, char* out) {
    *out++ = '0';
    *out++ = separator;
    for (int i = exponent; i < 0; ++i) *out++ = '0';
    return std::copy(digits, digits + count, out);
}

}  // namespace

std::string DecimalToText(Extended value) {
    if (std::isnan(value)) return "NAN";
    bool negative = std::signbit(value);
    Extended magnitude = negative ? -value : value;
    if (magnitude == std::numeric_limits<Extended>::infinity()) return negative ? "-INF" : "INF";
    if (magnitude < std::numeric_limits<Extended>::min()) return "0";  // zero or denormal

    DecimalDigits d = EighteenDigits(magnitude);
    char digits[kSignificantDigits];
    int count = FifteenDigits(d, digits);

    const char separator = detail::DecimalSeparator();
    char text[32];  // at most "-" + 15 digits + separator + "E-4951"
    char* out = text;
    if (negative) *out++ = '-';
    if (d.exponent > 15 || d.exponent < -3) {
        out = WriteExponentForm(digits, count, d.exponent, separator, out);
    } else if (d.exponent >= 1) {
        out = WriteIntegerForm(digits, count, d.exponent, separator, out);
    } else {
        out = WriteFractionForm(digits, count, d.exponent, separator, out);
    }
    return std::string(text, out);
}

std::string IntegerToText(std::int32_t value) {
    char text[11];  // "-2147483648"
    char* out = text;
    if (value < 0) *out++ = '-';
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) magnitude = 0u - magnitude;
    out = WriteUnsigned(magnitude, out);
    return std::string(text, out);
}

}  // namespace quendra
