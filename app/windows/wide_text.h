// Texts cross between the Windows API (UTF-16) and the rest of the program
// (UTF-8) only through these. Invalid sequences either way become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace quendra_windows {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace quendra_windows
