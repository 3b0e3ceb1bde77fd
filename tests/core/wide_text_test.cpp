// Texts between UTF-8 and the Windows API's UTF-16, and what becomes of
// those that are not valid.
#include "quendra/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quendra {
namespace {

TEST(WideText, ConvertsBothWays) {
    struct Case {
        const char* name;
        std::wstring utf16;
        std::string utf8;
    };
    // The emoji is spelled as a surrogate pair because wchar_t has 16 bits here: D83D DE00 is one
    // character and becomes the four bytes F0 9F 98 80. The last row passes its length of 3, since
    // a string built from the bare literal would end at the NUL.
    const Case cases[] = {
        {"empty", L"", ""},
        {"ASCII", L"Gleitkommawert 1.5", "Gleitkommawert 1.5"},
        {"umlauts", L"Gr\u00FC\u00DF \u00C4\u00D6\u00DC",
         "Gr\xC3\xBC\xC3\x9F \xC3\x84\xC3\x96\xC3\x9C"},
        {"CJK", L"\u5E74 \u4EE4\u548C", "\xE5\xB9\xB4 \xE4\xBB\xA4\xE5\x92\x8C"},
        {"outside the BMP", L"\xD83D\xDE00 1,5", "\xF0\x9F\x98\x80 1,5"},
        {"NUL inside", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Widen(c.utf8), c.utf16);
        EXPECT_EQ(Narrow(c.utf16), c.utf8);
        EXPECT_EQ(NarrowStrict(c.utf16), c.utf8);
    }
}

// Shown texts keep what they can; exact data is refused whole.
TEST(WideText, UnpairedSurrogatesAreReplacedOrRefused) {
    struct Case {
        const char* name;
        std::wstring utf16;
        std::string shown;
    };
    // Every unpaired unit turns into one U+FFFD, the bytes EF BF BD. A pair in the wrong order is
    // therefore two broken units and gives two of them.
    const Case cases[] = {
        {"high surrogate inside", L"x\xD800y", "x\xEF\xBF\xBDy"},
        {"high surrogate at the end", L"a\xD835", "a\xEF\xBF\xBD"},
        {"low surrogate alone", L"\xDD0E", "\xEF\xBF\xBD"},
        {"pair in the wrong order", L"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(c.utf16), c.shown);
        EXPECT_EQ(NarrowStrict(c.utf16), std::nullopt);
    }
}

TEST(WideText, BrokenSequencesBecomeReplacementCharacters) {
    // The literals are split because a hex escape takes in every hex digit that follows, so the b
    // would become part of the number.
    EXPECT_EQ(Widen("a\xFF"
                    "b"),
              L"a\xFFFD"
              L"b");
    // C3 announces a second byte that never comes.
    EXPECT_EQ(Widen("\xC3"), L"\xFFFD");
}

TEST(WideText, LongTextsKeepEveryCharacter) {
    // Over a million ASCII digits, each one unit in both encodings, so the sizes must match.
    const std::string long_text(1 << 20, '7');
    EXPECT_EQ(Widen(long_text).size(), long_text.size());
    EXPECT_EQ(Narrow(Widen(long_text)), long_text);
    EXPECT_EQ(NarrowStrict(Widen(long_text)), long_text);
}

}  // namespace
}  // namespace quendra
