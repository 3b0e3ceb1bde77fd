#include "strftime_pattern.h"

#include <cstddef>
#include <utility>

#include "locale_parsing.h"

namespace quendra::detail {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void AppendLiteral(StrftimePieces& pieces, std::string_view text) {
    if (pieces.empty() || pieces.back().conversion != 0) pieces.emplace_back();
    pieces.back().literal += text;
}

// What a composite conversion stands for; empty when `conversion` is none.
std::string_view CompositeExpansion(char conversion) {
    switch (conversion) {
        case 'D':
            return "%m/%d/%y";
        case 'F':
            return "%Y-%m-%d";
        case 'T':
            return "%H:%M:%S";
        case 'R':
            return "%H:%M";
        default:
            return {};
    }
}

// Appends the pieces of `format` to `pieces`; false when the format is
// malformed or holds "%r" while `twelve_hour_format` is none.
bool SplitStrftimeInto(std::string_view format, std::optional<std::string_view> twelve_hour_format,
                       StrftimePieces& pieces) {
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t percent = format.find('%', at);
        if (percent != at) {
            AppendLiteral(pieces, format.substr(at, percent - at));
            if (percent == std::string_view::npos) break;
        }
        StrftimePiece piece;
        at = percent + 1;
        for (; at < format.size() &&
               std::string_view("-_0^#").find(format[at]) != std::string_view::npos;
             ++at)
            piece.flag = format[at];
        for (; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at)
            piece.has_width = true;
        if (at < format.size() && (format[at] == 'E' || format[at] == 'O'))
            piece.modifier = format[at++];
        if (at == format.size()) return false;
        piece.conversion = format[at++];
        const bool plain = piece.flag == 0 && !piece.has_width && piece.modifier == 0;
        switch (piece.conversion) {
            case '%':
                AppendLiteral(pieces, "%");
                continue;
            case 'n':
                AppendLiteral(pieces, "\n");
                continue;
            case 't':
                AppendLiteral(pieces, "\t");
                continue;
            case 'r':
                // glibc's "%r" is the locale's 12-hour format; it may use the
                // other composites but never "%r" again.
                if (!plain || !twelve_hour_format) return false;
                if (!SplitStrftimeInto(*twelve_hour_format, std::nullopt, pieces)) return false;
                continue;
            default:
                break;
        }
        const std::string_view expansion = CompositeExpansion(piece.conversion);
        if (expansion.empty()) {
            pieces.push_back(std::move(piece));
        } else if (!plain || !SplitStrftimeInto(expansion, std::nullopt, pieces)) {
            return false;
        }
    }
    return true;
}

// The literal text between the conversion at `index` and the next one: ""
// when they touch, none when no conversion follows.
std::optional<std::string> TextAfter(const StrftimePieces& pieces, std::size_t index) {
    if (index + 1 >= pieces.size()) return std::nullopt;
    if (pieces[index + 1].conversion != 0) return std::string();
    if (index + 2 >= pieces.size()) return std::nullopt;
    return pieces[index + 1].literal;
}

// A numeric field: `padded` with zero padding (the default), `unpadded`
// with "-" or "_"; no other flag has an equivalent.
std::optional<std::string_view> NumberToken(char flag, std::string_view padded,
                                            std::string_view unpadded) {
    if (flag == 0 || flag == '0') return padded;
    if (flag == '-' || flag == '_') return unpadded;
    return std::nullopt;
}

// The date pattern token of one conversion, or none when it has no
// equivalent. Space padding ("%e", "%_d") is approximated by no padding, and
// "%Y" pads to four digits.
std::optional<std::string_view> DateToken(const StrftimePiece& piece) {
    if (piece.has_width || piece.modifier == 'O') return std::nullopt;
    if (piece.modifier == 'E') {
        if (piece.flag != 0) return std::nullopt;
        if (piece.conversion == 'y') return "eeee";  // the whole year number
        if (piece.conversion == 'C') return "gg";
        return std::nullopt;
    }
    switch (piece.conversion) {
        case 'd':
            return NumberToken(piece.flag, "dd", "d");
        case 'e':
            return piece.flag == '0' ? "dd" : NumberToken(piece.flag, "d", "d");
        case 'm':
            return NumberToken(piece.flag, "MM", "M");
        case 'Y':
            return NumberToken(piece.flag, "yyyy", "yyyy");
        case 'y':
            return piece.flag == 0 || piece.flag == '0' ? std::optional<std::string_view>("yy")
                                                        : std::nullopt;
        default:
            break;
    }
    if (piece.flag != 0) return std::nullopt;
    switch (piece.conversion) {
        case 'b':
        case 'h':
            return "MMM";
        case 'B':
            return "MMMM";
        case 'a':
            return "ddd";
        case 'A':
            return "dddd";
        default:
            return std::nullopt;
    }
}

// Literal text in pattern form: ASCII letters inside apostrophes, an
// apostrophe inside double quotes and a double quote inside apostrophes.
void AppendQuoted(std::string& pattern, std::string_view text) {
    bool quoted = false;
    for (const char c : text) {
        if (IsAsciiLetter(c)) {
            if (!quoted) pattern += '\'';
            quoted = true;
            pattern += c;
            continue;
        }
        if (quoted) pattern += '\'';
        quoted = false;
        if (c == '\'') {
            pattern += "\"'\"";
        } else if (c == '"') {
            pattern += "'\"'";
        } else {
            pattern += c;
        }
    }
    if (quoted) pattern += '\'';
}

bool IsHourConversion(char c) { return c == 'H' || c == 'k' || c == 'I' || c == 'l'; }

}  // namespace

std::optional<StrftimePieces> SplitStrftime(std::string_view format,
                                            std::optional<std::string_view> twelve_hour_format) {
    StrftimePieces pieces;
    if (!SplitStrftimeInto(format, twelve_hour_format, pieces)) return std::nullopt;
    return pieces;
}

std::optional<std::string> DateFieldSeparator(const StrftimePieces& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].conversion != 0) return TextAfter(pieces, i);
    }
    return std::nullopt;
}

std::optional<std::string> PiecesToDatePattern(const StrftimePieces& pieces) {
    std::string pattern;
    char previous_token = 0;  // last letter of a token that ends the pattern so far
    for (const StrftimePiece& piece : pieces) {
        if (piece.conversion == 0) {
            AppendQuoted(pattern, piece.literal);
            previous_token = 0;
            continue;
        }
        const std::optional<std::string_view> token = DateToken(piece);
        if (!token) return std::nullopt;
        // "dd" then "dd" would read as one run "dddd"; an empty quote renders
        // nothing and keeps the two runs apart.
        if (previous_token == token->front()) pattern += "''";
        pattern += *token;
        previous_token = token->back();
    }
    return pattern;
}

ClockFormat ReadClockFormat(const StrftimePieces& pieces) {
    ClockFormat clock;
    bool marker_seen = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const StrftimePiece& piece = pieces[i];
        if (piece.conversion == 'p' || piece.conversion == 'P') marker_seen = true;
        if (!IsHourConversion(piece.conversion)) continue;
        const bool zero_padded = piece.conversion == 'H' || piece.conversion == 'I';
        const bool leading_zero =
            zero_padded ? piece.flag != '-' && piece.flag != '_' : piece.flag == '0';
        const bool twenty_four = piece.conversion == 'H' || piece.conversion == 'k';
        clock.clock_hours = twenty_four ? "1" : "0";
        clock.hour_leading_zero = leading_zero ? "1" : "0";
        clock.marker_first = marker_seen ? "1" : "0";
        clock.separator = TextAfter(pieces, i);
        break;
    }
    return clock;
}

}  // namespace quendra::detail

namespace quendra {

std::optional<std::string> StrftimeToPattern(std::string_view format) {
    const std::optional<detail::StrftimePieces> pieces = detail::SplitStrftime(format);
    if (!pieces) return std::nullopt;
    return detail::PiecesToDatePattern(*pieces);
}

}  // namespace quendra
