#include "quendra/date_time_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "quendra/regional_formats.h"
#include "split_date_time_text.h"

namespace quendra {

namespace {

using std::string_view;

constexpr std::uint16_t kLanguageChinese = 4;
constexpr std::uint16_t kLanguageJapanese = 17;
constexpr std::uint16_t kSubLanguageTraditional = 1;

bool IsAsciiLetter(char c) {
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'z';
}

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0xC0; }

// Bytes of the UTF-8 character that starts at text[0] (1 for a lone byte).
std::size_t CharacterSize(string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t expected = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t size = 1;
    while (size < expected && size < text.size() && IsContinuationByte(text[size])) ++size;
    return size;
}

std::size_t CountCharacters(string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// True when text begins with the upper-case word, letters in any case.
bool StartsWithAnyCase(string_view text, string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ToUpper(text[i]) != word[i]) return false;
    }
    return true;
}

enum class TMarker { kNone, kAmPm, kAP, kAmPmText };

// The day-half marker at the start of text: "AM/PM", "A/P" or "AMPM", any case.
TMarker MarkerAt(string_view text) {
    if (StartsWithAnyCase(text, "AM/PM")) return TMarker::kAmPm;
    if (StartsWithAnyCase(text, "A/P")) return TMarker::kAP;
    if (StartsWithAnyCase(text, "AMPM")) return TMarker::kAmPmText;
    return TMarker::kNone;
}

std::size_t DigitCount(std::uint64_t value) {
    if (value < 10) return 1;
    if (value < 100) return 2;
    if (value < 10000) return value < 1000 ? 3 : 4;
    std::size_t count = 5;
    for (value /= 100000; value != 0; value /= 10) ++count;
    return count;
}

// The result, built in place: at most kMaxDateTimeText bytes, cut only between
// UTF-8 characters. Once something did not fit, everything after it is
// dropped too, so the result is always a prefix of the whole text.
class TTextBuffer {
  public:
    void Append(string_view text) {
        if (full_) return;
        std::size_t size = text.size();
        const std::size_t room = kMaxDateTimeText - size_;
        if (size > room) {
            size = room;
            while (size > 0 && IsContinuationByte(text[size])) --size;
            full_ = true;
        }
        std::memcpy(data_ + size_, text.data(), size);
        size_ += size;
    }

    // One byte: ASCII never needs the character-boundary check.
    void Append(char c) {
        if (size_ == kMaxDateTimeText) full_ = true;
        if (full_) return;
        data_[size_++] = c;
    }

    // Decimal digits of value, zero-padded to min_digits. Digits are single
    // bytes, so when they do not fit, their leading part is a whole text.
    void AppendNumber(std::uint64_t value, std::size_t min_digits) {
        if (full_) return;
        std::size_t size = std::max(DigitCount(value), min_digits);
        const std::size_t room = kMaxDateTimeText - size_;
        if (size > room) {
            for (std::size_t drop = size - room; drop > 0; --drop) value /= 10;
            size = room;
            full_ = true;
        }
        char* const end = data_ + size_ + size;
        size_ += size;
        if (value <= std::numeric_limits<std::uint32_t>::max()) {
            return WriteDigits(end, size, static_cast<std::uint32_t>(value));  // cheaper division
        }
        WriteDigits(end, size, value);
    }

    std::string ToString() const { return std::string(data_, size_); }

  private:
    // The last size digits of value, right to left, ending at end.
    template <typename Unsigned>
    static void WriteDigits(char* end, std::size_t size, Unsigned value) {
        for (; size >= 2; size -= 2) {
            end -= 2;
            std::memcpy(end, kTwoDigits + 2 * (value % 100), 2);
            value /= 100;
        }
        if (size == 1) end[-1] = static_cast<char>('0' + value % 10);
    }

    static constexpr char kTwoDigits[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";

    char data_[kMaxDateTimeText];
    std::size_t size_ = 0;
    bool full_ = false;
};

// What every pattern level of one call shares: the settings, the value, its
// split form (made when the first token needs it) and the output.
class TRenderContext {
  public:
    explicit TRenderContext(TDateTime value) : formats(RegionalFormats), value_(value) {}
    explicit TRenderContext(const TSplitDateTime& split)
        : formats(RegionalFormats), value_(0), split_(split), split_done_(true) {}

    const TSplitDateTime& Split() {
        if (!split_done_) {
            split_ = SplitDateTime(value_);
            split_done_ = true;
        }
        return split_;
    }

    const TRegionalFormats& formats;
    TTextBuffer out;

  private:
    TDateTime value_;
    TSplitDateTime split_{};
    bool split_done_ = false;
};

// The era of the date: the last one that starts on or before it. None before
// 1 January 0001.
const TEra* FindEra(const TSplitDateTime& date, const std::vector<TEra>& eras) {
    if (date.month == 0) return nullptr;
    const auto key =
        std::make_tuple(std::int32_t{date.year}, std::int32_t{date.month}, std::int32_t{date.day});
    const TEra* found = nullptr;
    for (const TEra& era : eras) {
        if (std::tie(era.StartYear, era.StartMonth, era.StartDay) <= key) found = &era;
    }
    return found;
}

// Year number within the era; a negative Direction counts down.
std::int64_t EraYear(const TEra& era, std::uint16_t year) {
    const std::int64_t elapsed = std::int64_t{year} - era.StartYear;
    return era.Offset + (era.Direction < 0 ? -elapsed : elapsed);
}

// One level of pattern: the pattern given to DateTimeToText is level 1, a
// regional pattern it refers to is level 2. Each level has its own previous
// letter and its own clock.
class TPatternReader {
  public:
    TPatternReader(TRenderContext& context, string_view pattern, int level)
        : context_(context), pattern_(pattern), level_(level) {}

    void Run() {
        while (pos_ < pattern_.size()) Step();
    }

  private:
    // One token or one copied character. Every ASCII letter outside quotes
    // becomes the previous letter (an "m" run read as minutes counts as "n").
    // Inlined into Run: a call per character costs more than most steps do.
    [[gnu::always_inline]] void Step() {
        const char c = pattern_[pos_];
        switch (c) {
            case '\'':
            case '"':
                return CopyQuoted(c);
            case '/':
                return CopySeparator(context_.formats.DateSeparatorChar);
            case ':':
                return CopySeparator(context_.formats.TimeSeparatorChar);
            case 'a':
            case 'A':
                return RenderA();
            case 'c':
            case 'C':
                TakeRun();
                RenderCombined();
                break;
            case 'd':
            case 'D':
                RenderDay(TakeRun());
                break;
            case 'e':
            case 'E':
                RenderEraYear(TakeRun());
                break;
            case 'g':
            case 'G':
                RenderEraName(TakeRun());
                break;
            case 'h':
            case 'H':
                RenderHour(TakeRun());
                break;
            case 'm':
            case 'M':
                return RenderMonthOrMinute(TakeRun());
            case 'n':
            case 'N':
                RenderNumber(context_.Split().minute, std::min<std::size_t>(TakeRun(), 2));
                break;
            case 's':
            case 'S':
                RenderNumber(context_.Split().second, std::min<std::size_t>(TakeRun(), 2));
                break;
            case 't':
            case 'T':
                RenderTime(TakeRun());
                break;
            case 'y':
            case 'Y':
                RenderYear(TakeRun());
                break;
            case 'z':
            case 'Z':
                RenderNumber(context_.Split().millisecond, std::min<std::size_t>(TakeRun(), 3));
                break;
            default:
                return CopyOther(c);
        }
        previous_ = c;
    }

    void CopyOther(char c) {
        if (IsLeadByte(c)) return CopyCharacter();
        if (IsAsciiLetter(c)) return CopyLetters(TakeRun());
        context_.out.Append(c);
        ++pos_;
    }

    // A multi-byte character is never a token, and no letter precedes it.
    void CopyCharacter() {
        const std::size_t size = CharacterSize(pattern_.substr(pos_));
        context_.out.Append(pattern_.substr(pos_, size));
        pos_ += size;
        previous_ = 0;
    }

    // Text up to the same quote character, or to the end when unclosed.
    void CopyQuoted(char quote) {
        const std::size_t start = pos_ + 1;
        const std::size_t end = std::min(pattern_.find(quote, start), pattern_.size());
        context_.out.Append(pattern_.substr(start, end - start));
        pos_ = std::min(end + 1, pattern_.size());
    }

    void CopySeparator(const std::optional<char>& separator) {
        if (separator) context_.out.Append(*separator);
        ++pos_;
    }

    // Moves past the run of the letter at pos_ and returns its length.
    std::size_t TakeRun() {
        const char letter = pattern_[pos_];
        std::size_t end = pos_ + 1;
        while (end < pattern_.size() && pattern_[end] == letter) ++end;
        const std::size_t count = end - pos_;
        pos_ = end;
        return count;
    }

    // A run of a letter that is no token, copied as it is.
    void CopyLetters(std::size_t count) {
        context_.out.Append(pattern_.substr(pos_ - count, count));
        previous_ = pattern_[pos_ - 1];
    }

    // Right after an hour an "m" run is the minute, and counts as "n".
    void RenderMonthOrMinute(std::size_t count) {
        if (ToUpper(previous_) == 'H') {
            RenderNumber(context_.Split().minute, std::min<std::size_t>(count, 2));
            previous_ = 'n';
        } else {
            RenderMonth(count);
            previous_ = pattern_[pos_ - 1];
        }
    }

    void RenderTime(std::size_t count) {
        RenderNested(count == 1 ? context_.formats.ShortTimePattern
                                : context_.formats.LongTimePattern);
    }

    void RenderNumber(std::uint64_t value, std::size_t min_digits) {
        context_.out.AppendNumber(value, min_digits);
    }

    // Names are indexed from 1; 0 (a date before 1 January 0001) renders nothing.
    template <std::size_t N>
    void RenderName(const std::array<std::string, N>& names, std::uint16_t index) {
        if (index >= 1 && index <= N) context_.out.Append(names[index - 1]);
    }

    void RenderDay(std::size_t count) {
        const TRegionalFormats& formats = context_.formats;
        if (count >= 6) return RenderNested(formats.LongDatePattern);
        if (count == 5) return RenderNested(formats.ShortDatePattern);
        const TSplitDateTime& split = context_.Split();
        if (count == 4) return RenderName(formats.DayNames, split.weekday);
        if (count == 3) return RenderName(formats.DayAbbreviations, split.weekday);
        RenderNumber(split.day, count);
    }

    void RenderMonth(std::size_t count) {
        const TSplitDateTime& split = context_.Split();
        if (count >= 4) return RenderName(context_.formats.MonthNames, split.month);
        if (count == 3) return RenderName(context_.formats.MonthAbbreviations, split.month);
        RenderNumber(split.month, count);
    }

    void RenderYear(std::size_t count) {
        const std::uint16_t year = context_.Split().year;
        if (count <= 2) return RenderNumber(year % 100, 2);
        RenderNumber(year, 4);
    }

    void RenderHour(std::size_t count) {
        if (!twelve_hour_ && MarkerAhead()) twelve_hour_ = true;
        unsigned hour = context_.Split().hour;
        if (twelve_hour_) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
        RenderNumber(hour, std::min<std::size_t>(count, 2));
    }

    // Looks past an "h" run for a day-half marker. Either quote character
    // toggles one quoted state; the search ends at the next "h" or at the
    // first "a" outside quotes.
    bool MarkerAhead() const {
        bool quoted = false;
        for (std::size_t i = pos_; i < pattern_.size(); ++i) {
            const char c = pattern_[i];
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if (c == 'h' || c == 'H') {
                return false;
            } else if (!quoted && (c == 'a' || c == 'A')) {
                return MarkerAt(pattern_.substr(i)) != TMarker::kNone;
            }
        }
        return false;
    }

    // "AM/PM", "A/P", "AMPM", "AAAA", "AAA" in this order, each exactly its own
    // letters; any other "a" is copied. The split is needed even for that.
    void RenderA() {
        const TSplitDateTime& split = context_.Split();
        const string_view rest = pattern_.substr(pos_);
        const bool afternoon = split.hour >= 12;
        const TMarker marker = MarkerAt(rest);
        std::size_t size = 0;
        switch (marker) {
            case TMarker::kAmPm:
                context_.out.Append(afternoon ? rest.substr(3, 2) : rest.substr(0, 2));
                size = 5;
                break;
            case TMarker::kAP:
                context_.out.Append(afternoon ? rest[2] : rest[0]);
                size = 3;
                break;
            case TMarker::kAmPmText:
                context_.out.Append(afternoon ? context_.formats.TimePmText
                                              : context_.formats.TimeAmText);
                size = 4;
                break;
            case TMarker::kNone:
                size = RenderWeekdayA(rest);
                break;
        }
        if (marker != TMarker::kNone) twelve_hour_ = true;
        previous_ = rest[0];
        pos_ += size;
    }

    // "AAAA" and "AAA" name the weekday; a lone "a" is copied. Returns the
    // letters consumed.
    std::size_t RenderWeekdayA(string_view rest) {
        const std::uint16_t weekday = context_.Split().weekday;
        if (StartsWithAnyCase(rest, "AAAA")) {
            RenderName(context_.formats.DayNames, weekday);
            return 4;
        }
        if (StartsWithAnyCase(rest, "AAA")) {
            RenderName(context_.formats.DayAbbreviations, weekday);
            return 3;
        }
        context_.out.Append(rest[0]);
        return 1;
    }

    // "c": the short date, then the long time unless the time is 00:00:00.
    void RenderCombined() {
        if (level_ > 1) return;
        RenderNested(context_.formats.ShortDatePattern);
        const TSplitDateTime& split = context_.Split();
        if (split.hour == 0 && split.minute == 0 && split.second == 0) return;
        context_.out.Append(' ');
        RenderNested(context_.formats.LongTimePattern);
    }

    void RenderNested(string_view pattern) {
        if (level_ > 1) return;
        TPatternReader(context_, pattern, level_ + 1).Run();
    }

    // "g": the era name; a single "g" shortens it where the language does.
    void RenderEraName(std::size_t count) {
        const TRegionalFormats& formats = context_.formats;
        const TEra* era = FindEra(context_.Split(), formats.Eras);
        if (era == nullptr) return;
        string_view name = era->Name;
        if (count == 1 && !name.empty() && formats.PrimaryLanguage == kLanguageJapanese) {
            name = name.substr(0, CharacterSize(name));
        } else if (count == 1 && formats.PrimaryLanguage == kLanguageChinese &&
                   formats.SubLanguage == kSubLanguageTraditional && CountCharacters(name) == 4) {
            for (int skipped = 0; skipped < 2; ++skipped) {
                name.remove_prefix(CharacterSize(name));
            }
        }
        context_.out.Append(name);
    }

    // "e": the year within the era. Runs of three or more give the whole year
    // number (at least two digits, as era years are written); shorter runs
    // give its last two digits, and a single "e" drops one leading zero.
    void RenderEraYear(std::size_t count) {
        const TSplitDateTime& split = context_.Split();
        const TEra* era = FindEra(split, context_.formats.Eras);
        if (era == nullptr) return;
        const std::int64_t year = EraYear(*era, split.year);
        if (year < 0) context_.out.Append('-');
        std::uint64_t digits =
            year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
        if (count >= 3) return RenderNumber(digits, 2);
        digits %= 100;
        RenderNumber(digits, count == 1 && digits < 10 ? 1 : 2);
    }

    TRenderContext& context_;
    string_view pattern_;
    int level_;
    std::size_t pos_ = 0;
    char previous_ = 0;  // letter that began the last token or copied letter; 0 for none
    bool twelve_hour_ = false;
};

}  // namespace

namespace {

std::string Render(TRenderContext& context, string_view pattern) {
    // The empty pattern means "c".
    TPatternReader(context, pattern.empty() ? string_view("c") : pattern, 1).Run();
    return context.out.ToString();
}

}  // namespace

std::string DateTimeToText(const std::string& pattern, TDateTime value) {
    TRenderContext context(value);
    return Render(context, pattern);
}

std::string detail::SplitDateTimeToText(string_view pattern, const TSplitDateTime& split) {
    TRenderContext context(split);
    return Render(context, pattern);
}

}  // namespace quendra
