// Readers of the locale's raw texts that do not need a locale: a strftime
// date format as a date pattern, era entries as eras. Internal to the core;
// the tests and fuzz targets call them directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quendra/regional_formats.h"

namespace quendra {

// A strftime date format as a date pattern, or std::nullopt when a conversion
// has no pattern equivalent. Literal letters are quoted, "/" and ":" stay
// separator placeholders, and two tokens of the same letter are kept apart
// by an empty quote:
//
//   "%d.%m.%Y"          -> "dd.MM.yyyy"
//   "%D"                -> "MM/dd/yy"        ("%F" -> "yyyy-MM-dd")
//   "%-d.%-m.%y"        -> "d.M.yy"          ("%e", "%_d" -> "d" as well)
//   "%A, %d ta %b"      -> "dddd, dd 'ta' MMM"
//   "%Y年%m月%d日"      -> "yyyy年MM月dd日"
//   "%EC %Ey"           -> "gg eeee"         (era name, year in the era)
//   "%d%d"              -> "dd''dd"
//   "%H:%M", "%^a", "%5d", "%Od", "%"  -> std::nullopt
std::optional<std::string> StrftimeToPattern(std::string_view format);

// Era entries in the form "direction:offset:start_date:end_date:name:format"
// (dates "yyyy/mm/dd", a negative year counting before year 1, end "+*" or
// "-*" for open ends) as TEra records, oldest first. Eras that end before 1
// January 0001 are dropped and one that starts before it is cut to start
// there; an entry that only continues the numbering of the era before it
// under the same name is merged into it; malformed entries are skipped:
//
//   {"+:2:2020/01/01:+*:R:%EC%Ey", "+:1:2019/05/01:2019/12/31:R:%EC"}
//       -> {2019-05-01 offset 1 direction +1 "R"}
//   {"+:1:1911/12/31:-*:M:%EC%Ey"}
//       -> {0001-01-01 offset 1911 direction -1 "M"}
std::vector<TEra> ErasFromEntries(const std::vector<std::string>& entries);

}  // namespace quendra
