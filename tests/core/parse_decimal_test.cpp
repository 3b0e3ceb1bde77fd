#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "decimal_separator_fixture.h"
#include "quendra/exceptions.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace quendra {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();

// Runs each test once with "." and once with "," as the decimal separator.
// Texts in the tables are written with "."; under "," the two characters swap,
// so "1,000.5" (a thousands separator) becomes "1.000,5".
class ParseDecimalWith : public WithDecimalSeparator {
  protected:
    std::string Localize(std::string_view text) const {
        std::string result(text);
        if (GetParam() == '.') return result;
        for (char& c : result) {
            if (c == '.') {
                c = ',';
            } else if (c == ',') {
                c = '.';
            }
        }
        return result;
    }
};

INSTANTIATE_TEST_SUITE_P(Separators, ParseDecimalWith, ::testing::Values('.', ','), SeparatorName);

void ExpectRejected(const std::string& text) {
    try {
        Extended value = ParseDecimal(text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' ist kein gültiger Gleitkommawert");
    }
}

// Same value and, for zeros, the same sign.
void ExpectSameExtended(Extended actual, Extended expected) {
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "sign of " << actual;
}

TEST_P(ParseDecimalWith, ReadsMantissaSignAndExponent) {
    struct Case {
        std::string_view text;
        Extended expected;
    };
    const Case cases[] = {
        {"12.5", 12.5L},
        {" 12.5 ", 12.5L},
        {"   -1.25e+2   ", -125},
        {"+7", 7},
        {"0", 0},
        {"-0", -0.0L},
        {"+0", 0},
        {".", 0},
        {"-.", -0.0L},
        {".5", 0.5L},
        {"5.", 5},
        {".e5", 0},
        {"1e", 1},
        {"1E+", 1},
        {"1E-", 1},
        {"1e5", 100000},
        {"1.5E3", 1500},
        {"-2.5e-1", -0.25L},
        {"1E00000000005", 100000},
        {"00000000000000000000000000001.000000000000000000000000000", 1},
        // One correctly rounded division.
        {"0.1", 0.1L},
        {"1234567890.123456789", 1234567890123456789.0L / 1e9L},
        // Beyond 2^64 the accumulator rounds after each "x 10" and each "+ digit":
        // 39012594966773681397 correctly rounded would be ...396.
        {"39012594966773681397", 39012594966773681400.0L},
        // Up to 19 digits, integer and fraction together, the mantissa is exact
        // whatever they are; from 20 on, an overflow of 64 bits would show.
        {"9999999999999999999", 9999999999999999999.0L},
        {"999999999.9999999999", 9999999999999999999.0L / 1e10L},
        {"99999999999999999999", 9999999999999999999.0L * 10 + 9},
        {"9999999999.9999999999", (9999999999999999999.0L * 10 + 9) / 1e10L},
        {"18446744073709551615", 18446744073709551615.0L},
        // The powers apply as P(n mod 32), then P(32 (n div 32 mod 16)), then
        // P(512 (n div 512)), each rounded.
        {"1E0500", 1e20L * 1e480L},
        {"1E1000", 1e8L * 1e480L * 1e512L},
        {"1E4932", 1e4L * 1e320L * 1e4608L},
        {"-1E1000", -(1e8L * 1e480L * 1e512L)},
        {"1E-1000", 1 / 1e8L / 1e480L / 1e512L},
        // Underflow is silent.
        {"1E-4999", 0},
        {"-1E-4999", -0.0L},
        {"0E4999", 0},
        {"1E-4940", 1 / 1e12L / 1e320L / 1e4608L},
    };
    for (const Case& c : cases) {
        std::string text = Localize(c.text);
        SCOPED_TRACE(text);
        ExpectSameExtended(ParseDecimal(text), c.expected);
    }
}

TEST_P(ParseDecimalWith, RejectsTextsThatAreNoNumber) {
    const std::string_view rejected[] = {
        "",     " ",      "-",       "+",      "e5",     "E",       "1 e5",    "- 1",      "+-1",
        "--1",  "1.2.3",  "1,000.5", "12,5",   "1 .5",   "1. 5",    "INF",     "NAN",      "inf",
        "0x10", "$10",    "\t1",     "1\t",    "1e5x",   "1ee5",    "1e+-5",   "1e 5",     "1e5.",
        "5%'x", "1E4933", "-1E4933", "1E4999", "1E5000", "1E-5000", "1E49999", "1E0500 0",
    };
    for (std::string_view text : rejected) {
        std::string localized = Localize(text);
        SCOPED_TRACE(localized);
        ExpectRejected(localized);
    }
}

TEST_P(ParseDecimalWith, MantissaIsOneIntegerThatMustStayFinite) {
    std::string zeros_4932(4932, '0');
    // 10^4932 fits; one more digit does not, whatever separator or exponent follows.
    Extended largest = ParseDecimal("1" + zeros_4932);
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_NEAR(static_cast<double>(largest / 1e4932L), 1.0, 1e-15);
    ExpectRejected("1" + zeros_4932 + "0");
    ExpectRejected(Localize("1" + zeros_4932 + ".5"));
    ExpectRejected(Localize("0." + std::string(4940, '9')));
    ExpectRejected(Localize("1" + zeros_4932 + "0E-10"));
    // A fraction too long for any exponent scales to zero.
    ExpectSameExtended(ParseDecimal(Localize("0." + std::string(5200, '0') + "1")), 0);
    ExpectSameExtended(ParseDecimal(Localize("-0." + std::string(5200, '0') + "1")), -0.0L);
    // About 1E-4902 both, but the second has 10119 fraction digits against an
    // exponent of 4999: the scale reaches -5120 and gives zero.
    std::string zeros_9900 = "." + std::string(9900, '0');
    Extended tiny = ParseDecimal(Localize(zeros_9900 + "1" + std::string(217, '0') + "E4999"));
    EXPECT_EQ(tiny, ScaleByPowerOfTen(ParseDecimal("1" + std::string(217, '0')), -5119));
    EXPECT_GT(tiny, 0);
    ExpectSameExtended(ParseDecimal(Localize(zeros_9900 + "1" + std::string(218, '0') + "E4999")),
                       0);
}

TEST_P(ParseDecimalWith, RejectsTheOtherSeparator) {
    char other = GetParam() == '.' ? ',' : '.';
    ExpectRejected(std::string("1") + other + "5");
    ExpectRejected(std::string(1, other));
    EXPECT_EQ(ParseDecimal(std::string("1") + GetParam() + "5"), 1.5L);
}

// Underflow and overflow along the way leave no flag set; only the inexact
// flag, which never raises anything, may stay.
// The shift joins the text's own exponent: each scaled text gives exactly the
// value of the text written with its separator moved, rounded once.
TEST_P(ParseDecimalWith, ScaledIsTheTextWithItsExponentLowered) {
    struct Case {
        const char* text;
        std::int32_t shift;
        const char* same_as;
    };
    const Case cases[] = {
        {"1105122190500", -3, "1105122190.5"},
        {"1105122190500000", -6, "1105122190.5"},
        {"1105122190500000000", -9, "1105122190.5"},
        // Parsing and then dividing by 1000 would round twice and miss these.
        {"1105122190500.1", -3, "1105122190.5001"},
        {"1105122190500.7", -3, "1105122190.5007"},
        {" -1.5e3 ", -3, "-1.5"},
        {"+12", -3, "0.012"},
        {"-0", -9, "-0"},
        {".", -6, "0"},
        {"1.5", 3, "1500"},
        {"1e4932", -9, "1e4923"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectSameExtended(ParseDecimalScaled(Localize(c.text), c.shift),
                           ParseDecimal(Localize(c.same_as)));
    }
    EXPECT_NE(ParseDecimalScaled(Localize("1105122190500.1"), -3),
              ParseDecimal(Localize("1105122190500.1")) / 1000);
    for (const char* bad : {"", "12 x", "1,000.5", "1e5000", "- 1"}) {
        const std::string text = Localize(bad);
        try {
            Extended value = ParseDecimalScaled(text, -3);
            ADD_FAILURE() << text << " accepted as " << value;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST_P(ParseDecimalWith, LeavesNoFloatingPointFlagsBehind) {
    const std::string_view texts[] = {
        "1E-4999", "-1E-4999", "1E-4940", "0.1", "1E4932", "1E4933", "19E4932", "x",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(text);
        std::feclearexcept(FE_ALL_EXCEPT);
        try {
            ParseDecimal(Localize(text));
        } catch (const EConvertError&) {
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(ParseDecimal(std::string(5000, '9')), EConvertError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
}

// The text in the C library's own form, for strtold.
std::string ForStrtold(std::string text, char separator) {
    const char* c_point = std::localeconv()->decimal_point;
    for (char& c : text) {
        if (c == separator) c = c_point[0];
    }
    return text;
}

// Against the correctly rounded strtold: the scaling adds at most three
// roundings to the exact accumulator, so the two agree to a few units in the
// last place.
TEST_P(ParseDecimalWith, AgreesWithTheCLibraryWithinAFewUnitsInTheLastPlace) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digit_count(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-4000, 4000);
    for (int i = 0; i < 50000; ++i) {
        int count = digit_count(random);
        std::string text = i % 2 == 0 ? "" : "-";
        int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int d = 0; d < count; ++d) {
            if (d == point) text += GetParam();
            text += static_cast<char>('0' + digit(random));
        }
        text += "E" + std::to_string(exponent(random));
        Extended expected = std::strtold(ForStrtold(text, GetParam()).c_str(), nullptr);
        Extended actual = ParseDecimal(text);
        ASSERT_LE(std::fabs(actual - expected), std::fabs(expected) * 0x1p-61L) << text;
    }
}

// Unsigned big integers, least significant 32-bit word first: just enough to
// check the power table exactly.
using Big = std::vector<std::uint32_t>;

void Trim(Big& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

Big FromU64(std::uint64_t v) {
    Big a{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    Trim(a);
    return a;
}

void MultiplySmall(Big& a, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& word : a) {
        std::uint64_t product = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

void ShiftLeft(Big& a, int bits) {
    Big result(static_cast<std::size_t>(bits / 32), 0);
    std::uint32_t carry = 0;
    int shift = bits % 32;
    for (std::uint32_t word : a) {
        result.push_back(shift == 0 ? word : (word << shift | carry));
        carry = shift == 0 ? 0 : word >> (32 - shift);
    }
    result.push_back(carry);
    Trim(result);
    a = result;
}

int Compare(const Big& a, const Big& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a - b for a >= b.
Big Subtract(const Big& a, const Big& b) {
    Big result = a;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        std::int64_t diff = std::int64_t{result[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = diff < 0 ? 1 : 0;
        result[i] = static_cast<std::uint32_t>(diff + (borrow << 32));
    }
    Trim(result);
    return result;
}

Big PowerOfTen(int k) {
    Big a = FromU64(1);
    for (int i = 0; i < k; ++i) MultiplySmall(a, 10);
    return a;
}

// True when `value` is 10^k rounded to nearest extended with ties to even.
// With value = s x 2^q (s the 64-bit significand), that means
// |s x 2^q - 10^k| < 2^(q-1), or equal with s even. Both sides are scaled by
// 2^(1 - min(q, 0)) so that everything is an integer.
::testing::AssertionResult IsNearestExtended(Extended value, int k) {
    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
    int q = (sign_exponent & 0x7FFF) - 16383 - 63;
    int scale = 1 - std::min(q, 0);
    Big approximation = FromU64(significand);
    ShiftLeft(approximation, q + scale);
    Big exact = PowerOfTen(k);
    ShiftLeft(exact, scale);
    Big half_unit = FromU64(1);
    ShiftLeft(half_unit, q - 1 + scale);
    int order = Compare(approximation, exact);
    Big error = order >= 0 ? Subtract(approximation, exact) : Subtract(exact, approximation);
    int against_half = Compare(error, half_unit);
    if (against_half < 0 || (against_half == 0 && significand % 2 == 0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "10^" << k << " is not rounded to nearest";
}

TEST(ScaleByPowerOfTen, TableHoldsCorrectlyRoundedPowers) {
    std::vector<int> powers;
    for (int k = 0; k < 32; ++k) powers.push_back(k);
    for (int j = 1; j < 16; ++j) powers.push_back(32 * j);
    for (int j = 1; j < 10; ++j) powers.push_back(512 * j);
    for (int k : powers) {
        SCOPED_TRACE(k);
        // The index picks exactly one table entry; the other factors are 1.
        Extended entry = ScaleByPowerOfTen(1, k);
        EXPECT_TRUE(IsNearestExtended(entry, k));
        if (k <= 19) {
            std::uint64_t exact = 1;
            for (int i = 0; i < k; ++i) exact *= 10;
            EXPECT_EQ(entry, static_cast<Extended>(exact));
        }
    }
    // The checker itself: one unit off in the last place is caught.
    EXPECT_FALSE(IsNearestExtended(std::nextafter(1e4608L, kMax), 4608));
    EXPECT_FALSE(IsNearestExtended(std::nextafter(1e28L, 0.0L), 28));
}

TEST(ScaleByPowerOfTen, AppliesTheFactorsInTurn) {
    const Extended v = 3.7L;
    EXPECT_EQ(ScaleByPowerOfTen(v, 0), v);
    EXPECT_EQ(ScaleByPowerOfTen(v, 5), v * 1e5L);
    EXPECT_EQ(ScaleByPowerOfTen(v, 4999), v * 1e7L * 1e384L * 1e4608L);
    EXPECT_EQ(ScaleByPowerOfTen(v, -4999), v / 1e7L / 1e384L / 1e4608L);
    EXPECT_EQ(ScaleByPowerOfTen(v, 1024), v * 1e1024L);
    EXPECT_EQ(ScaleByPowerOfTen(v, -37), v / 1e5L / 1e32L);
    EXPECT_EQ(ScaleByPowerOfTen(kMax, -5119), kMax / 1e31L / 1e480L / 1e4608L);
    EXPECT_GT(ScaleByPowerOfTen(kMax, -5119), 0);
    EXPECT_EQ(ScaleByPowerOfTen(kMax, -5120), 0);
    EXPECT_EQ(ScaleByPowerOfTen(kMax, std::numeric_limits<int>::min()), 0);
    EXPECT_TRUE(std::isinf(ScaleByPowerOfTen(1, 4933)));
}

}  // namespace
}  // namespace quendra
