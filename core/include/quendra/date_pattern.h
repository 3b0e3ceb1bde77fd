// The date pattern language, read in one place.
//
// ReadDatePattern walks a pattern such as "dd.MM.yyyy hh:nn AM/PM" left to
// right and hands each piece to a handler: text to copy, a separator
// placeholder, a field with the length of its letter run, a day-half marker.
// Every rule of how a pattern is read lives here; what a piece means for the
// output (digits, names, a Qt format, a rewritten pattern) is the handler's.
//
//   "'Tag' d"     -> text "Tag", text " ", day 1
//   "h:mm"        -> hour 1, time separator, minute 2   ("m" after "h")
//   "hh.dd.mm"    -> hour 2, text ".", day 2, text ".", month 2
//   "h AM/PM"     -> hour 1 (twelve-hour), text " ", marker "AM/PM"
//   "aaaa"        -> day 4 (the weekday name, as "dddd")
//   "box"         -> text "b", text "o", text "x" (letters that are no field)
//
// Pieces cover the pattern exactly: their sources, joined, give it back.
#pragma once

#include <cstddef>
#include <string_view>

namespace quendra {

enum class TPatternPieceKind {
    kText,           // text: quoted text, a letter run that is no field, any other character
    kDateSeparator,  // "/": the regional date separator
    kTimeSeparator,  // ":": the regional time separator
    kDay,            // "d" run (1-2 number, 3-4 name, 5 short date, 6+ long date); "aaa", "aaaa"
    kMonth,          // "m" run not right after an hour (1-2 number, 3 abbreviation, 4+ name)
    kMinute,         // "n" run, or an "m" run right after an hour
    kSecond,         // "s" run
    kHour,           // "h" run; twelve_hour tells the clock
    kYear,           // "y" run (1-2 two digits, 3+ four)
    kMillisecond,    // "z" run
    kTime,           // "t" run: 1 the short time pattern, 2+ the long one
    kCombined,       // "c" run: short date, then long time unless midnight
    kEraYear,        // "e" run
    kEraName,        // "g" run
    kMarker,         // "AM/PM", "A/P" or "AMPM" in any case
    kLetterA,        // an "a" that is neither marker nor weekday: copied once the value is split
};

enum class TDayHalfMarker {
    kAmPm,      // "AM/PM": its own first or last two letters
    kAP,        // "A/P": its own first or last letter
    kAmPmText,  // "AMPM": the regional morning or afternoon text
};

struct TPatternPiece {
    TPatternPieceKind kind = TPatternPieceKind::kText;
    std::string_view source;                        // the piece as written, quotes included
    std::string_view text;                          // kText: the text it stands for, without quotes
    bool quoted = false;                            // kText: written in quotes
    std::size_t count = 0;                          // fields: the length of the letter run
    bool twelve_hour = false;                       // kHour: on the 12-hour clock
    TDayHalfMarker marker = TDayHalfMarker::kAmPm;  // kMarker
};

class TPatternHandler {
  public:
    virtual void OnPiece(const TPatternPiece& piece) = 0;

  protected:
    ~TPatternHandler() = default;
};

// Reads `pattern` as one level: a regional pattern that a field refers to is
// read again on its own, with its own previous letter and clock.
void ReadDatePattern(std::string_view pattern, TPatternHandler& handler);

}  // namespace quendra
