/*
 * Pins down which texts ParseInteger turns into a signed 32-bit integer and which it refuses with
 * EConvertError. Two tables drive the accepting and the rejecting test, the message for the empty
 * text is checked literally, and the last test feeds the output of IntegerToText back into
 * ParseInteger. The tests share nothing but the two range limits, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "quendra/exceptions.h"
#include "quendra/number_text.h"

namespace quendra {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(ParseInteger, AcceptsDecimalAndHexadecimalTexts) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // Hexadecimal digits give a 32-bit pattern read as two's complement, while decimal texts must
    // fit the signed range: $80000000 is kMin, though 2147483648 is rejected. A minus negates
    // modulo 2^32, so -$FFFFFFFF turns -1 into 1 and -$80000000 stays kMin. Leading zeros do not
    // count towards the width.
    const Case cases[] = {
        {"42", 42},
        {" 42", 42},
        {"   -17", -17},
        {"+7", 7},
        {"-0", 0},
        {"+0", 0},
        {"007", 7},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"+2147483647", kMax},
        {"00000000002147483647", kMax},
        {"-00000000002147483648", kMin},
        {"$FF", 255},
        {"xff", 255},
        {"XFF", 255},
        {"0xFF", 255},
        {"0XFF", 255},
        {"0xaBcD", 0xABCD},
        {"$7FFFFFFF", kMax},
        {"$FFFFFFFF", -1},
        {"$0FFFFFFFF", -1},
        {"$000000000000001", 1},
        {"$80000000", kMin},
        {"-$80000000", kMin},
        {"-$1", -1},
        {"-$FFFFFFFF", 1},
        {"+$10", 16},
        {" -0x10", -16},
        {"0", 0},
        {"$0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(std::string(c.text)), c.expected);
    }
}

TEST(ParseInteger, RejectsWithTheTextUnchangedInTheMessage) {
    // An octal escape ends after three digits, so "\302\2405" is a UTF-8 no-break space followed
    // by the digit 5.
    const std::string_view rejected[] = {
        // Nothing to read, blanks other than leading spaces, stray signs.
        "",
        " ",
        "-",
        "+",
        "- 5",
        "+-5",
        "--5",
        "42 ",
        "\t42",
        "4 2",
        "5\t",
        "\302\2405",
        // Out of range, however written.
        "2147483648",
        "-2147483649",
        "+2147483648",
        "99999999999999999999",
        "$100000000",
        "0x1FFFFFFFF",
        // Hexadecimal prefixes without digits or with wrong ones.
        "$",
        "0x",
        "x",
        "-$",
        "$FG",
        "0x-1",
        "00x1",
        "$ 1",
        // Separators, exponents and other characters.
        "1.0",
        "1,0",
        "1e3",
        "1_000",
        "1'000",
        "%d",
    };
    for (std::string_view text : rejected) {
        SCOPED_TRACE(text);
        std::string input(text);
        try {
            ParseInteger(input);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + input + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(ParseInteger, EmptyTextMessage) {
    try {
        ParseInteger("");
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' ist kein gültiger Integerwert");
    }
}

TEST(ParseInteger, ReadsBackEveryIntegerItsTextShows) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    // A full-range draw lands within 100000 of zero only about once in 21000 times, so short texts
    // need a distribution of their own.
    std::uniform_int_distribution<std::int32_t> small(-100000, 100000);
    const std::int32_t bounds[] = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
    for (std::int32_t value : bounds) EXPECT_EQ(ParseInteger(IntegerToText(value)), value);
    for (int i = 0; i < 200000; ++i) {
        std::int32_t value = i % 2 == 0 ? any(random) : small(random);
        std::string text = IntegerToText(value);
        // Stops at the first mismatch, where EXPECT_EQ could report up to 200000 of them.
        ASSERT_EQ(ParseInteger(text), value) << text;
    }
}

}  // namespace
}  // namespace quendra
