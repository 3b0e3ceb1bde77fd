// Decimal digits of unsigned integers, the one writer every text uses.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quendra::detail {

inline std::size_t DigitCount(std::uint64_t value) {
    if (value < 10) return 1;
    if (value < 100) return 2;
    if (value < 10000) return value < 1000 ? 3 : 4;
    std::size_t count = 5;
    for (value /= 100000; value != 0; value /= 10) ++count;
    return count;
}

inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last `size` digits of value, zero-padded, written right to left so that
// they end at `end`.
template <typename Unsigned>
void WriteDigitsOf(char* end, std::size_t size, Unsigned value) {
    for (; size >= 2; size -= 2) {
        end -= 2;
        std::memcpy(end, kTwoDigits + 2 * (value % 100), 2);
        value /= 100;
    }
    if (size == 1) end[-1] = static_cast<char>('0' + value % 10);
}

inline void WriteDigits(char* end, std::size_t size, std::uint64_t value) {
    // 32-bit division is cheaper where the value allows it.
    if (value <= std::numeric_limits<std::uint32_t>::max())
        return WriteDigitsOf(end, size, static_cast<std::uint32_t>(value));
    WriteDigitsOf(end, size, value);
}

// The digits of value, zero-padded to min_digits, from `out` on; returns
// where they end. Two-digit fields and four-digit years, the common cases,
// skip the general loop; a single digit may leave one more byte written
// after it, so `out` needs room for two.
[[gnu::always_inline]] inline char* WriteNumber(char* out, std::uint64_t value,
                                                std::size_t min_digits) {
    if (value < 100 && min_digits <= 2) {
        const bool two = value >= 10 || min_digits == 2;
        std::memcpy(out, kTwoDigits + 2 * value + (two ? 0 : 1), 2);
        return out + (two ? 2 : 1);
    }
    if (value < 10000 && min_digits == 4) {
        std::memcpy(out, kTwoDigits + 2 * (value / 100), 2);
        std::memcpy(out + 2, kTwoDigits + 2 * (value % 100), 2);
        return out + 4;
    }
    const std::size_t size = std::max(DigitCount(value), min_digits);
    WriteDigits(out + size, size, value);
    return out + size;
}

}  // namespace quendra::detail
