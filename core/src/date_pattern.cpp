#include "quendra/date_pattern.h"

#include <algorithm>
#include <optional>

#include "utf8_text.h"

namespace quendra {

namespace {

using std::string_view;

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

bool IsAsciiLetter(char c) {
    const char lower = ToLower(c);
    return lower >= 'a' && lower <= 'z';
}

// True when text begins with the lower-case word, letters in any case.
bool StartsWithAnyCase(string_view text, string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ToLower(text[i]) != word[i]) return false;
    }
    return true;
}

// The day-half marker at the start of text and its length.
std::optional<std::pair<TDayHalfMarker, std::size_t>> MarkerAt(string_view text) {
    if (StartsWithAnyCase(text, "am/pm")) return std::pair(TDayHalfMarker::kAmPm, std::size_t{5});
    if (StartsWithAnyCase(text, "a/p")) return std::pair(TDayHalfMarker::kAP, std::size_t{3});
    if (StartsWithAnyCase(text, "ampm"))
        return std::pair(TDayHalfMarker::kAmPmText, std::size_t{4});
    return std::nullopt;
}

TPatternPiece Piece(TPatternPieceKind kind, std::size_t count = 0) {
    TPatternPiece piece;
    piece.kind = kind;
    piece.count = count;
    return piece;
}

// One level of pattern. The previous letter is the lower-case letter that
// began the last field or letter run ("n" for an "m" run read as minutes, 0
// after a multi-byte character); quoted text, separators and other single
// characters leave it as it is. The clock turns to twelve hours for the rest
// of the level at the first marker, or at an hour with a marker ahead.
class TPatternLexer {
  public:
    TPatternLexer(string_view pattern, TPatternHandler& handler)
        : pattern_(pattern), handler_(handler) {}

    void Run() {
        while (pos_ < pattern_.size()) Step();
    }

  private:
    void Step() {
        const char c = pattern_[pos_];
        if (c == '\'' || c == '"') return Quoted(c);
        if (c == '/') return Single(TPatternPieceKind::kDateSeparator);
        if (c == ':') return Single(TPatternPieceKind::kTimeSeparator);
        if (detail::IsLeadByte(c)) return Character();
        if (!IsAsciiLetter(c)) return Single(TPatternPieceKind::kText);
        if (ToLower(c) == 'a') return LetterA();
        LetterRun(ToLower(c));
    }

    void Emit(TPatternPiece piece, std::size_t size) {
        piece.source = pattern_.substr(pos_, size);
        if (piece.kind == TPatternPieceKind::kText && !piece.quoted) piece.text = piece.source;
        pos_ += size;
        handler_.OnPiece(piece);
    }

    void Single(TPatternPieceKind kind) { Emit(Piece(kind), 1); }

    // Text up to the same quote character, or to the end when unclosed.
    void Quoted(char quote) {
        const std::size_t start = pos_ + 1;
        const std::size_t end = std::min(pattern_.find(quote, start), pattern_.size());
        TPatternPiece piece = Piece(TPatternPieceKind::kText);
        piece.text = pattern_.substr(start, end - start);
        piece.quoted = true;
        Emit(piece, std::min(end + 1, pattern_.size()) - pos_);
    }

    // A multi-byte character is never a field, and no letter precedes it.
    void Character() {
        previous_ = 0;
        Emit(Piece(TPatternPieceKind::kText), detail::CharacterSize(pattern_.substr(pos_)));
    }

    std::size_t RunLength() const {
        std::size_t end = pos_ + 1;
        while (end < pattern_.size() && pattern_[end] == pattern_[pos_]) ++end;
        return end - pos_;
    }

    void LetterRun(char letter) {
        const std::size_t count = RunLength();
        TPatternPiece piece = Piece(FieldOf(letter), count);
        if (piece.kind == TPatternPieceKind::kHour) {
            if (!twelve_hour_ && MarkerAhead(pos_ + count)) twelve_hour_ = true;
            piece.twelve_hour = twelve_hour_;
        }
        previous_ = piece.kind == TPatternPieceKind::kMinute ? 'n' : letter;
        Emit(piece, count);
    }

    TPatternPieceKind FieldOf(char letter) const {
        switch (letter) {
            case 'c':
                return TPatternPieceKind::kCombined;
            case 'd':
                return TPatternPieceKind::kDay;
            case 'e':
                return TPatternPieceKind::kEraYear;
            case 'g':
                return TPatternPieceKind::kEraName;
            case 'h':
                return TPatternPieceKind::kHour;
            case 'm':
                // Right after an hour an "m" run is the minute.
                return previous_ == 'h' ? TPatternPieceKind::kMinute : TPatternPieceKind::kMonth;
            case 'n':
                return TPatternPieceKind::kMinute;
            case 's':
                return TPatternPieceKind::kSecond;
            case 't':
                return TPatternPieceKind::kTime;
            case 'y':
                return TPatternPieceKind::kYear;
            case 'z':
                return TPatternPieceKind::kMillisecond;
            default:
                return TPatternPieceKind::kText;
        }
    }

    // Looks from `at` for a day-half marker. Either quote character toggles
    // one quoted state; the search ends at the next "h" or at the first "a"
    // outside quotes.
    bool MarkerAhead(std::size_t at) const {
        bool quoted = false;
        for (std::size_t i = at; i < pattern_.size(); ++i) {
            const char c = ToLower(pattern_[i]);
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if (c == 'h') {
                return false;
            } else if (!quoted && c == 'a') {
                return MarkerAt(pattern_.substr(i)).has_value();
            }
        }
        return false;
    }

    // "AM/PM", "A/P", "AMPM", "AAAA", "AAA" in this order, each exactly its own
    // letters; any other "a" stands for itself.
    void LetterA() {
        previous_ = 'a';
        const string_view rest = pattern_.substr(pos_);
        if (const auto marker = MarkerAt(rest)) {
            twelve_hour_ = true;
            TPatternPiece piece = Piece(TPatternPieceKind::kMarker);
            piece.marker = marker->first;
            return Emit(piece, marker->second);
        }
        const std::size_t count = StartsWithAnyCase(rest, "aaaa")  ? 4
                                  : StartsWithAnyCase(rest, "aaa") ? 3
                                                                   : 0;
        if (count == 0) return Emit(Piece(TPatternPieceKind::kLetterA), 1);
        Emit(Piece(TPatternPieceKind::kDay, count), count);
    }

    string_view pattern_;
    TPatternHandler& handler_;
    std::size_t pos_ = 0;
    char previous_ = 0;
    bool twelve_hour_ = false;
};

}  // namespace

void ReadDatePattern(std::string_view pattern, TPatternHandler& handler) {
    TPatternLexer(pattern, handler).Run();
}

}  // namespace quendra
