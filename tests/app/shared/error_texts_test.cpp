// The texts of the error boxes and how a caught error is sorted into them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "error_texts.h"
#include "quendra/exceptions.h"

namespace quendra_window {
namespace {

// The shown text is compared as a whole std::string, so a lost null byte or a missing full stop
// fails the case.
struct TextCase {
    std::string message, shown;
};

// The last byte is compared as an unsigned value with ".", which is 46. "?" (63), ":" (58) and "7"
// (55) gain a full stop; "!" (33), ")" (41) and a space (32) do not. "Grüß" ends in 0x9F, that is
// 159, so it gains one too; read as a signed char it would be negative and get none. An empty
// message has no last byte and stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterEveryLastByteThatSortsAfterIt) {
    const TextCase cases[] = {
        {"'' ist kein gültiger Gleitkommawert", "'' ist kein gültiger Gleitkommawert."},
        {"Gleitkommaüberlauf", "Gleitkommaüberlauf."},  // the last byte of "ü" is 0xBC
        {"Fertig.", "Fertig."},
        {"Achtung!", "Achtung!"},
        {"(a)", "(a)"},
        {"'x'", "'x'"},
        {"\"x\"", "\"x\""},
        {"Ende ", "Ende "},
        {"a-", "a-"},   // "-" is 45, below "."
        {"a/", "a/."},  // "/" is 47, the first byte above "."
        {"Wirklich?", "Wirklich?."},
        {"Fehler:", "Fehler:."},
        {"Fehler 7", "Fehler 7."},
        {"Grüß", "Grüß."},
        {"", ""},
        {std::string("a\0b", 3), std::string("a\0b.", 4)},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(FallbackBoxText, NamesTheKindAndModuleAndEndsTheMessageWithAFullStop) {
    EXPECT_EQ(FallbackBoxText("EConvertError", "quendra.exe", "Kaputt"),
              "Exception EConvertError in Modul quendra.exe bei 00000000.\r\nKaputt.\r\n");
    EXPECT_EQ(FallbackBoxText("Exception", "quendra.exe", "Fertig."),
              "Exception Exception in Modul quendra.exe bei 00000000.\r\nFertig.\r\n");
    // Unlike the error box, any last character but "." gains one.
    EXPECT_EQ(FallbackBoxText("Exception", "q", "Achtung!"),
              "Exception Exception in Modul q bei 00000000.\r\nAchtung!.\r\n");
    // An empty message gains no full stop, so the two line ends stand next to each other.
    EXPECT_EQ(FallbackBoxText("std::runtime_error", "quendra", ""),
              "Exception std::runtime_error in Modul quendra bei 00000000.\r\n\r\n");
}

// Throwing and catching is what turns a plain object into an exception_ptr of its own type.
// ErrorFacts has to be called within the catch, because std::current_exception() is null outside
// it.
template <class Error>
TErrorFacts FactsOf(Error error) {
    try {
        throw error;
    } catch (...) {
        return ErrorFacts(std::current_exception());
    }
}

TEST(ErrorFacts, AbortIsShownNowhere) {
    const TErrorFacts facts = FactsOf(quendra::EAbort("still"));
    EXPECT_EQ(facts.Show, TErrorShow::Nothing);
}

TEST(ErrorFacts, OurKindsGoToTheErrorBoxWithTheirWholeMessage) {
    // The length 5 counts both quotes, "a", the null byte and "b". Without it the string would end
    // at the null byte.
    const TErrorFacts convert = FactsOf(quendra::EConvertError(std::string("'a\0b'", 5)));
    EXPECT_EQ(convert.Show, TErrorShow::ErrorBox);
    EXPECT_EQ(convert.ClassName, "EConvertError");
    EXPECT_EQ(convert.Message, std::string("'a\0b'", 5));
    const TErrorFacts overflow = FactsOf(quendra::EOverflow());
    EXPECT_EQ(overflow.Show, TErrorShow::ErrorBox);
    EXPECT_EQ(overflow.ClassName, "EOverflow");
    EXPECT_EQ(overflow.Message, "Gleitkommaüberlauf");
    EXPECT_EQ(FactsOf(quendra::Exception("x")).ClassName, "Exception");
}

TEST(ErrorFacts, ForeignObjectsGoToTheFallbackBoxWithoutAMessage) {
    // The text "not ours" must not turn up in Message, which is checked to be empty below.
    const TErrorFacts runtime = FactsOf(std::runtime_error("not ours"));
    EXPECT_EQ(runtime.Show, TErrorShow::FallbackBox);
    EXPECT_EQ(runtime.ClassName, "std::runtime_error");
    EXPECT_EQ(runtime.Message, "");
    // A thrown value need not be a class: a plain int still gets a type name to show.
    const TErrorFacts number = FactsOf(42);
    EXPECT_EQ(number.Show, TErrorShow::FallbackBox);
    EXPECT_EQ(number.ClassName, "int");
}

}  // namespace
}  // namespace quendra_window
