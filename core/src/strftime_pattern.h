// Reading strftime formats: their pieces, the date pattern they stand for,
// and what a time format says about the clock.
//
// Only the locale source uses this; it runs when the regional settings are
// loaded, never per conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::detail {

// One piece of a strftime format: literal text, or one conversion with its
// flag ('-', '_', '0', '^', '#'), width and modifier ('E', 'O').
struct StrftimePiece {
    std::string literal;  // literal pieces only; "%%", "%n", "%t" are literal
    char conversion = 0;  // 0 for literal text
    char flag = 0;
    char modifier = 0;
    bool has_width = false;
};

using StrftimePieces = std::vector<StrftimePiece>;

// "%d.%m.%Y" -> {conv d, literal ".", conv m, literal ".", conv Y}; none when
// the format is malformed or holds "%r" while `twelve_hour_format` is none.
std::optional<StrftimePieces> SplitStrftime(
    std::string_view format, std::optional<std::string_view> twelve_hour_format = std::nullopt);

// The text between the first two fields of a date format: "." for
// "%d.%m.%Y", "/" for "%D", none for "%Y" alone.
std::optional<std::string> DateFieldSeparator(const StrftimePieces& pieces);

// The date pattern of the pieces; none when a conversion has no equivalent.
std::optional<std::string> PiecesToDatePattern(const StrftimePieces& pieces);

// What a time format says about the clock, in the raw form of the locale
// items; all none when the format shows no hour.
struct ClockFormat {
    std::optional<std::string> clock_hours;        // "1" 24-hour ("%H", "%k"), "0" 12-hour
    std::optional<std::string> hour_leading_zero;  // "1" for "%H", "%I"; "0" for "%k", "%l"
    std::optional<std::string> marker_first;       // "1" when "%p"/"%P" precedes the hour
    std::optional<std::string> separator;          // text between hour and the next field
};

ClockFormat ReadClockFormat(const StrftimePieces& pieces);

}  // namespace quendra::detail
