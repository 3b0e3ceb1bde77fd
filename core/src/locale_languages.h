// The desktop's language identifiers for locale names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quendra {

// The primary and sub-language identifiers, as decimal texts, of a locale
// name such as "de_DE.UTF-8" ("7", "1") or "zh_CN" ("4", "2"). Unknown
// languages (and "C", "POSIX") stay unreadable: the record then counts them
// as English.
std::pair<std::optional<std::string>, std::optional<std::string>> ReadLanguage(
    std::string_view locale_name);

}  // namespace quendra
