#include "quendra/number_text.h"

namespace quendra {

namespace {

// Powers of ten rounded to the nearest extended value, ties to even. The
// compiler rounds a decimal literal correctly to the target format; the tests
// check every entry against exact integer arithmetic. 10^0 to 10^27 are exact.

// kLow[k] = 10^k, k = 0..31.
constexpr Extended kLow[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

// kMiddle[j] = 10^(32 j), j = 0..15.
constexpr Extended kMiddle[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

// kHigh[j] = 10^(512 j), j = 0..9.
constexpr Extended kHigh[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

// Beyond this the table has no entry; below its negative the result is zero.
constexpr int kScaleLimit = 5120;

Extended ScaleUp(Extended value, int n) {
    value *= kLow[n % 32];
    if (int middle = (n / 32) % 16; middle != 0) value *= kMiddle[middle];
    if (int high = n / 512; high != 0) value *= kHigh[high];
    return value;
}

// Division rather than multiplication by a reciprocal: each quotient is then
// a single correctly rounded step.
Extended ScaleDown(Extended value, int m) {
    if (int low = m % 32; low != 0) value /= kLow[low];
    if (int middle = (m / 32) % 16; middle != 0) value /= kMiddle[middle];
    if (int high = m / 512; high != 0) value /= kHigh[high];
    return value;
}

}  // namespace

// Plain arithmetic: an overflow yields infinity, which ParseDecimal turns into
// its own error; the processor runs with every exception masked.
Extended ScaleByPowerOfTen(Extended value, int n) {
    if (n == 0) return value;
    if (n <= -kScaleLimit) return 0;
    if (n < 0) return ScaleDown(value, -n);
    // No caller goes this far; larger steps keep the product meaningful anyway.
    while (n >= kScaleLimit) {
        value *= kHigh[9];
        n -= 512 * 9;
    }
    return ScaleUp(value, n);
}

}  // namespace quendra
