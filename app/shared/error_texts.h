// What the error boxes show.
//
// An error that escapes a handler is shown in a box captioned with the
// application title, its message given a full stop when the message is not
// empty and its last byte (unsigned) sorts after "." (46):
//   "Gleitkommaüberlauf" -> "Gleitkommaüberlauf."    "Fertig." -> "Fertig."
//   "Wirklich?" -> "Wirklich?."    "(a)" -> "(a)"    "" -> ""
// EAbort is never shown. An object that is none of our error kinds, and any
// error escaping start-up, goes to the fallback box "Anwendungsfehler":
//   FallbackBoxText("EConvertError", "quendra.exe", "Kaputt")
//     -> "Exception EConvertError in Modul quendra.exe bei 00000000.\r\nKaputt.\r\n"
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace quendra_window {

inline constexpr std::string_view kFallbackBoxCaption = "Anwendungsfehler";

std::string ErrorBoxText(const std::string& message);

// The code address has no meaning the program could show; it stays zero.
std::string FallbackBoxText(const std::string& class_name, const std::string& module,
                            const std::string& message);

enum class TErrorShow {
    Nothing,      // EAbort and its kinds
    ErrorBox,     // our other error kinds
    FallbackBox,  // anything else
};

// What a box shows of a caught error.
struct TErrorFacts {
    TErrorShow Show;
    std::string ClassName;
    std::string Message;  // empty for objects that are none of our kinds
};

TErrorFacts ErrorFacts(std::exception_ptr error);

}  // namespace quendra_window
