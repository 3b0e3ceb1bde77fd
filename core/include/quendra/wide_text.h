// Texts cross between the Windows API (UTF-16) and the rest of the program
// (UTF-8) only through these; Windows builds alone have them.
//
// An unpaired surrogate is not valid UTF-16. Where a text is shown or passed
// on (the window, quendra-convert's streams and arguments), it becomes U+FFFD,
// as any broken UTF-8 sequence does on the way in, so the rest of the text
// survives. Where a text is data that must be exact (the regional settings),
// NarrowStrict refuses it whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quendra {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// Nothing when `utf16` holds an unpaired surrogate.
std::optional<std::string> NarrowStrict(std::wstring_view utf16);

}  // namespace quendra
