#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "decimal_separator_fixture.h"
#include "quendra/exceptions.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace quendra {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
constexpr Extended kMinNormal = std::numeric_limits<Extended>::min();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// Runs each test once with "." and once with "," as the decimal separator;
// expected texts are written with ".".
class DecimalToTextWith : public WithDecimalSeparator {
  protected:
    std::string Localize(std::string_view text) const {
        std::string result(text);
        for (char& c : result) {
            if (c == '.') c = GetParam();
        }
        return result;
    }
};

INSTANTIATE_TEST_SUITE_P(Separators, DecimalToTextWith, ::testing::Values('.', ','), SeparatorName);

struct Case {
    Extended value;
    std::string_view expected;
};

TEST_P(DecimalToTextWith, WritesFifteenSignificantDigits) {
    const Case cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {1234567890, "1234567890"},
        {-2.5L, "-2.5"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {0.0001234L, "0.0001234"},
        {0.00001L, "1E-5"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.5L, "1E15"},
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {-1.5e-7L, "-1.5E-7"},
        {9.97e-206L, "9.97E-206"},
        {kMax, "1.18973149535723E4932"},
        {0.000099999999999999999L, "0.0001"},
        {1, "1"},
        {-1, "-1"},
        {10, "10"},
        {100, "100"},
        {0.5L, "0.5"},
        {0.1L, "0.1"},
        {12345.678L, "12345.678"},
        {0.001L, "0.001"},
        {0.0001L, "0.0001"},
        {0.00012L, "0.00012"},
        {123456789012345.0L, "123456789012345"},
        {100000000000000.0L, "100000000000000"},
        {1234567890123456.0L, "1.23456789012346E15"},
        {18446744073709551616.0L, "1.84467440737096E19"},
        {1e100L, "1E100"},
        {-1e-5L, "-1E-5"},
        {1.5e-100L, "1.5E-100"},
        {1e4932L, "1E4932"},
        {kMinNormal, "3.36210314311209E-4932"},
        {-kMinNormal, "-3.36210314311209E-4932"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DecimalToText(c.value), Localize(c.expected));
    }
}

// The 16th digit of the 18-digit string decides, half up; the 17th and 18th
// count only through the rounding to 18 digits.
TEST_P(DecimalToTextWith, RoundsHalfUpOnTheSixteenthOfEighteenDigits) {
    const Case cases[] = {
        {100000000000000.5L, "100000000000001"},  // a tie goes up, not to even
        {100000000000000.499L, "100000000000000"},
        {1.000000000000004999L, "1.00000000000001"},  // 18 digits: ...0500
        {1.0000000000000049L, "1"},                   // 18 digits: ...0490
        {-0.000099999999999999999L, "-0.0001"},
        {9999999999999995.0L, "1E16"},
        {0.0009999999999999995L, "0.001"},
        {9.999999999999995e-5L, "0.0001"},
        {9.999999999999995e-6L, "1E-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DecimalToText(c.value), Localize(c.expected));
    }
}

TEST_P(DecimalToTextWith, SpecialValues) {
    const Case cases[] = {
        {kInf, "INF"},
        {-kInf, "-INF"},
        {std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
        {kMinNormal / 1000, "0"},
        {-kMinNormal / 2, "0"},
        {std::numeric_limits<Extended>::denorm_min(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DecimalToText(c.value), c.expected);
    }
}

// A normal extended value with random sign, exponent and significand.
Extended RandomExtended(std::mt19937_64& random) {
    std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    auto sign_exponent = static_cast<std::uint16_t>(random() % 32766 + 1);
    if (random() % 2 == 0) sign_exponent |= 0x8000;
    Extended value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_exponent, 2);
    return value;
}

// A value with few decimal digits, as people type them: 1 to 15 digits
// times a power of ten, so trailing zeros and every layout come up.
Extended RandomShortDecimal(std::mt19937_64& random) {
    int digits = static_cast<int>(random() % 15) + 1;
    std::string text = random() % 2 == 0 ? "-" : "";
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
    text += "e" + std::to_string(static_cast<int>(random() % 41) - 20);
    return std::strtold(text.c_str(), nullptr);
}

// A text of DecimalToText taken apart: its significant digits without
// trailing zeros, and e with |value| = 0.digits x 10^e.
struct Shape {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool exponent_form = false;
};

Shape TakeApart(std::string_view text, char separator) {
    Shape s;
    if (!text.empty() && text[0] == '-') {
        s.negative = true;
        text.remove_prefix(1);
    }
    std::size_t e = text.find('E');
    std::string_view mantissa = text.substr(0, e);
    std::size_t point = mantissa.find(separator);
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    if (e != std::string_view::npos) {
        s.exponent_form = true;
        s.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
        s.digits = std::string(whole) + std::string(fraction);
    } else if (whole == "0") {
        std::size_t zeros = fraction.find_first_not_of('0');
        s.exponent = -static_cast<int>(zeros);
        s.digits = std::string(fraction.substr(zeros));
    } else {
        s.exponent = static_cast<int>(whole.size());
        s.digits = std::string(whole) + std::string(fraction);
    }
    while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
    return s;
}

// Checks DecimalToText(value) against 18 digits from the C library, rounded
// half up on the 16th digit. Returns false when those 18 digits lie so close
// to the rounding point that the scaling's last-place error may tip it.
bool MatchesCLibraryDigits(Extended value, char separator) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.17Le", std::fabs(value));
    std::string eighteen;
    const char* p = printed;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') eighteen += *p;
    }
    int exponent = std::atoi(p + 1) + 1;
    int tail = std::atoi(eighteen.substr(15).c_str());  // digits 16 to 18
    if (tail >= 497 && tail <= 502) return false;
    std::uint64_t leading = std::strtoull(eighteen.substr(0, 15).c_str(), nullptr, 10);
    if (tail >= 500 && ++leading == 1000000000000000) {
        leading /= 10;
        ++exponent;
    }
    std::string digits = std::to_string(leading);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = DecimalToText(value);
    Shape shape = TakeApart(text, separator);
    EXPECT_EQ(shape.negative, value < 0) << text;
    EXPECT_EQ(shape.digits, digits) << text << " from " << printed;
    EXPECT_EQ(shape.exponent, exponent) << text << " from " << printed;
    EXPECT_EQ(shape.exponent_form, exponent > 15 || exponent < -3) << text;
    EXPECT_EQ(text.back() == separator, false) << text;
    return true;
}

TEST_P(DecimalToTextWith, DigitsMatchTheCLibraryRoundedHalfUp) {
    std::mt19937_64 random(1993);
    int compared = 0;
    const int total = 100000;
    for (int i = 0; i < total; ++i) {
        Extended value = i % 2 == 0 ? RandomExtended(random) : RandomShortDecimal(random);
        if (value == 0) continue;
        if (MatchesCLibraryDigits(value, GetParam())) ++compared;
        if (HasFailure()) {
            ADD_FAILURE() << "stopped after the first mismatch";
            return;
        }
    }
    EXPECT_GT(compared, total * 99 / 100);
}

TEST_P(DecimalToTextWith, ParsesBackToTheSameFifteenDigits) {
    std::mt19937_64 random(4242);
    for (int i = 0; i < 100000; ++i) {
        Extended x = i % 2 == 0 ? RandomExtended(random) : RandomShortDecimal(random);
        if (x == 0) continue;
        std::string text = DecimalToText(x);
        Extended y = ParseDecimal(text);
        // Half a unit in the 15th significant digit; the rounding to 18 digits
        // before it adds up to half a unit in the 18th, and both directions a
        // few units in the last binary place.
        int k = static_cast<int>(std::floor(std::log10(std::fabs(x))));
        Extended half_unit = 0.5L * std::pow(10.0L, k - 14);
        ASSERT_LE(std::fabs(y - x), half_unit * 1.001L + std::fabs(x) * 0x1p-60L) << text;
        if (std::fabs(y) >= kMinNormal) {
            ASSERT_EQ(DecimalToText(y), text);
        }
    }
}

TEST(DecimalToText, TakesTheSeparatorAtTheMomentOfTheCall) {
    std::optional<char> saved = RegionalFormats.DecimalSeparatorChar;
    RegionalFormats.DecimalSeparatorChar = '.';
    EXPECT_EQ(DecimalToText(-2.5L), "-2.5");
    RegionalFormats.DecimalSeparatorChar = ',';
    EXPECT_EQ(DecimalToText(-2.5L), "-2,5");
    RegionalFormats.DecimalSeparatorChar = '\'';
    EXPECT_EQ(DecimalToText(1.5e-7L), "1'5E-7");
    RegionalFormats.DecimalSeparatorChar = saved;
}

// With no separator character in the settings a fraction would otherwise be
// written as a different number ("25" for 2.5); both directions keep ".".
TEST(DecimalToText, NoSeparatorCharacterKeepsThePoint) {
    std::optional<char> saved = RegionalFormats.DecimalSeparatorChar;
    RegionalFormats.DecimalSeparatorChar.reset();
    EXPECT_EQ(DecimalToText(2.5L), "2.5");
    EXPECT_EQ(DecimalToText(1.0L / 3), "0.333333333333333");
    EXPECT_EQ(ParseDecimal("2.5"), 2.5L);
    EXPECT_THROW(ParseDecimal("2,5"), EConvertError);
    RegionalFormats.DecimalSeparatorChar = saved;
}

TEST(IntegerToText, WritesSignAndDigits) {
    struct IntegerCase {
        std::int32_t value;
        std::string_view expected;
    };
    const IntegerCase cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {1000000, "1000000"},
        {-1000000, "-1000000"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(IntegerToText(c.value), c.expected);
    }
}

}  // namespace
}  // namespace quendra
