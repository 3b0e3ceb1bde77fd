#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "decimal_separator.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace quendra {

namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
constexpr Extended kMinNormal = std::numeric_limits<Extended>::min();

// Clears the x87 status flags. The processor runs with every exception
// masked, so a set flag raises nothing; this keeps the parse from leaving any
// behind but the inexact flag.
void ClearStatusFlags() { __asm__ volatile("fnclex"); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn, gnu::cold, gnu::noinline]] void RejectInteger(const std::string& text) {
    throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
}

[[noreturn, gnu::cold, gnu::noinline]] void RejectDecimal(const std::string& text) {
    // An overflow of the accumulator or the scale left its flag set.
    ClearStatusFlags();
    throw EConvertError("'" + text + "' ist kein gültiger Gleitkommawert");
}

// A read position over the text; `end` is one past its last byte.
struct Cursor {
    const char* at;
    const char* end;

    bool AtEnd() const { return at == end; }
    bool Is(char c) const { return at != end && *at == c; }
    bool IsDigit() const { return at != end && quendra::IsDigit(*at); }
    void SkipSpaces() {
        while (Is(' ')) ++at;
    }
    // Consumes "+" or "-"; true for "-".
    bool ReadSign() {
        if (!Is('-') && !Is('+')) return false;
        return *at++ == '-';
    }
};

// Hexadecimal digits to the end of the text, as a 32-bit pattern. Leading
// zeros are free; a ninth significant digit fails.
bool ReadHexadecimal(Cursor& in, std::uint32_t& pattern) {
    if (in.AtEnd()) return false;
    std::uint32_t value = 0;  // [0, 2^32)
    for (; !in.AtEnd(); ++in.at) {
        int digit = HexDigitValue(*in.at);
        if (digit < 0 || value > 0x0FFFFFFF) return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    pattern = value;
    return true;
}

// Decimal digits to the end of the text; `limit` is the largest magnitude the
// sign allows.
bool ReadDecimal(Cursor& in, std::uint32_t limit, std::uint32_t& magnitude) {
    if (in.AtEnd()) return false;
    std::uint64_t value = 0;  // [0, 2^31], checked after every digit
    for (; !in.AtEnd(); ++in.at) {
        if (!IsDigit(*in.at)) return false;
        value = value * 10 + static_cast<std::uint64_t>(*in.at - '0');
        if (value > limit) return false;
    }
    magnitude = static_cast<std::uint32_t>(value);
    return true;
}

// "$", "x", "X", "0x" or "0X" open a hexadecimal number.
bool ReadHexPrefix(Cursor& in) {
    if (in.Is('$') || in.Is('x') || in.Is('X')) {
        ++in.at;
        return true;
    }
    if (in.Is('0') && in.end - in.at >= 2 && (in.at[1] == 'x' || in.at[1] == 'X')) {
        in.at += 2;
        return true;
    }
    return false;
}

// The mantissa's digits read as one integer. While that integer stays below
// 2^64 the exact 64-bit value equals the stepwise extended one (every such
// integer is an extended value), so only longer mantissas take the slower
// extended steps, each "x 10" and each "+ digit" rounded on its own.
struct Accumulator {
    static constexpr std::uint64_t kExactLimit = (UINT64_MAX - 9) / 10;

    std::uint64_t exact = 0;  // stays above kExactLimit once `wide` took over
    Extended wide = 0;
    bool is_wide = false;

    [[gnu::noinline]] void AddWide(unsigned digit) {
        if (!is_wide) {
            wide = static_cast<Extended>(exact);
            is_wide = true;
        }
        wide = wide * 10 + digit;  // an overflow sticks at infinity
    }
    Extended Value() const { return is_wide ? wide : static_cast<Extended>(exact); }
};

// Adds the digits from `at` on; returns the first position that is no digit.
const char* AccumulateDigits(const char* at, const char* end, Accumulator& acc) {
    for (; at != end; ++at) {
        unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) break;
        if (acc.exact <= Accumulator::kExactLimit) {
            acc.exact = acc.exact * 10 + digit;
        } else {
            acc.AddWide(digit);
        }
    }
    return at;
}

struct Mantissa {
    Extended digits = 0;
    std::int32_t fraction_digits = 0;
    bool present = false;  // at least one digit or the separator
};

// Past this many fraction digits every exponent scales to zero; the count is
// capped there so it cannot wrap.
constexpr std::ptrdiff_t kFractionDigitCap = 100000;

[[gnu::noinline]] Mantissa ReadLongMantissa(Cursor& in, char separator) {
    Mantissa m;
    const char* start = in.at;
    Accumulator acc;
    in.at = AccumulateDigits(in.at, in.end, acc);
    if (in.Is(separator)) {
        const char* fraction = ++in.at;
        in.at = AccumulateDigits(in.at, in.end, acc);
        std::ptrdiff_t count = in.at - fraction;
        m.fraction_digits = static_cast<std::int32_t>(std::min(count, kFractionDigitCap));
    }
    m.present = in.at != start;
    m.digits = acc.Value();
    return m;
}

// Digits from `at` on into value, while `room` allows; returns the first
// position that is no digit, or null when the digits ran past the room.
const char* ReadFewDigits(const char* at, const char* end, std::uint64_t& value, int& room) {
    for (; at != end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) break;
        if (--room < 0) return nullptr;
        value = value * 10 + digit;
    }
    return at;
}

// Most texts have at most 19 digits: their mantissa is one integer below
// 10^19, exact in 64 bits as the long reading would have it, and read here
// without its extended state, which would live in memory.
Mantissa ReadMantissa(Cursor& in, char separator) {
    std::uint64_t exact = 0;
    int room = 19;
    const char* const start = in.at;
    const char* at = ReadFewDigits(start, in.end, exact, room);
    std::int32_t fraction_digits = 0;
    if (at != nullptr && at != in.end && *at == separator) {
        const char* const fraction = at + 1;
        at = ReadFewDigits(fraction, in.end, exact, room);
        if (at != nullptr) fraction_digits = static_cast<std::int32_t>(at - fraction);
    }
    if (at == nullptr) return ReadLongMantissa(in, separator);
    in.at = at;
    return {static_cast<Extended>(exact), fraction_digits, at != start};
}

// 10^0 to 10^19, exact as integers and so as extended values.
constexpr auto kExactPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
}();

// ScaleByPowerOfTen, with the everyday scales done here: for |n| <= 19 the
// table step is one product or quotient by an exact power, and the other two
// factors are 1.
Extended Scale(Extended digits, std::int32_t n) {
    if (n < -19 || n > 19) return ScaleByPowerOfTen(digits, n);
    auto power = static_cast<Extended>(kExactPowers[static_cast<std::size_t>(n < 0 ? -n : n)]);
    return n < 0 ? digits / power : digits * power;
}

// "E" or "e", an optional sign and digits. Reading stops once the value
// reaches 500, so a text with a longer exponent keeps a digit that fails it.
std::int32_t ReadExponent(Cursor& in) {
    if (!in.Is('E') && !in.Is('e')) return 0;
    ++in.at;
    bool negative = in.ReadSign();
    std::int32_t value = 0;  // [0, 4999]
    while (value < 500 && in.IsDigit()) value = value * 10 + (*in.at++ - '0');
    return negative ? -value : value;
}

}  // namespace

std::int32_t ParseInteger(const std::string& text) {
    Cursor in{text.data(), text.data() + text.size()};
    in.SkipSpaces();
    bool negative = in.ReadSign();
    if (ReadHexPrefix(in)) {
        std::uint32_t pattern = 0;
        if (!ReadHexadecimal(in, pattern)) RejectInteger(text);
        if (negative) pattern = 0u - pattern;  // modulo 2^32
        return static_cast<std::int32_t>(pattern);
    }
    std::uint32_t magnitude = 0;
    if (!ReadDecimal(in, negative ? 0x80000000u : 0x7FFFFFFFu, magnitude)) RejectInteger(text);
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

Extended ParseDecimal(const std::string& text) { return ParseDecimalScaled(text, 0); }

Extended ParseDecimalScaled(const std::string& text, std::int32_t decimal_shift) {
    const char separator = detail::DecimalSeparator();
    Cursor in{text.data(), text.data() + text.size()};
    in.SkipSpaces();
    bool negative = in.ReadSign();
    Mantissa m = ReadMantissa(in, separator);
    if (!m.present) RejectDecimal(text);
    std::int32_t exponent = ReadExponent(in);
    in.SkipSpaces();
    if (!in.AtEnd() || m.digits == kInfinity) RejectDecimal(text);
    Extended value = Scale(m.digits, exponent - m.fraction_digits + decimal_shift);
    if (value == kInfinity) RejectDecimal(text);
    // No fault flag can be pending here; an underflow flag is, when a non-zero
    // mantissa ended below the normal range. Clearing costs more than the rest
    // of the parse, so it is done only then, and the harmless inexact flag stays.
    if (value < kMinNormal && m.digits != 0) ClearStatusFlags();
    return negative ? -value : value;
}

}  // namespace quendra
