// Texts between UTF-8 and the Windows API's UTF-16.
#include <gtest/gtest.h>

#include <string>

#include "wide_text.h"

namespace quendra_windows {
namespace {

TEST(WideText, RoundTripsEveryPlane) {
    // The explicit length 3 keeps the zero byte and the b; without it the string would end after
    // the a.
    const std::string texts[] = {"",
                                 "0",
                                 "'' ist kein gültiger Gleitkommawert",
                                 "Gleitkommaüberlauf",
                                 "年 令和",
                                 "\xF0\x9F\x98\x80 1,5",
                                 std::string("a\0b", 3)};
    for (const std::string& text : texts) EXPECT_EQ(Narrow(Widen(text)), text);
    EXPECT_EQ(Widen("Grüß"), L"Grüß");
    // Above U+FFFF a character takes two units: 0x1F600 - 0x10000 = 0xF600, split into 0xD800 +
    // 0x3D and 0xDC00 + 0x200.
    EXPECT_EQ(Widen("\xF0\x9F\x98\x80"), std::wstring(L"\xD83D\xDE00"));
}

TEST(WideText, BrokenSequencesBecomeReplacementCharacters) {
    // Split literals, since a hex escape would swallow the b as another digit.
    EXPECT_EQ(Widen("a\xFF"
                    "b"),
              L"a\xFFFD"
              L"b");
    EXPECT_EQ(Widen("\xC3"), L"\xFFFD");
    EXPECT_EQ(Narrow(std::wstring(L"x\xD800y")), "x\xEF\xBF\xBDy");  // unpaired surrogate
}

TEST(WideText, LongTextsKeepEveryCharacter) {
    const std::string long_text(1 << 20, '7');
    // A 7 is one byte and one UTF-16 unit, so both sizes are 1,048,576.
    EXPECT_EQ(Widen(long_text).size(), long_text.size());
    EXPECT_EQ(Narrow(Widen(long_text)), long_text);
}

}  // namespace
}  // namespace quendra_windows
