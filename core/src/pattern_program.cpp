/*
 * Turns a date pattern into a list of ops once, so that dates can be rendered from it many times.
 * TProgramBuilder receives the pieces ReadDatePattern finds and appends ops, plus the bytes they
 * show, to the program, taking in regional patterns inline. Compile then derives a size bound and,
 * where the widths are fixed, a ready template. Render takes the quickest way the program allows:
 * patching digits into the template, copying texts and numbers into a buffer known to fit, or
 * walking the ops with names, eras and markers looked up. CompiledPattern fronts this with a small
 * cache per thread, in which Matches decides whether a stored program still suits the formats.
 */
#include "pattern_program.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <tuple>

#include "era_order.h"
#include "language.h"
#include "quendra/date_pattern.h"
#include "quendra/exceptions.h"
#include "quendra_assert.h"
#include "utf8_text.h"

namespace quendra::detail {

namespace {

using TOp = TPatternProgram::TOp;
using TOpKind = TPatternProgram::TOpKind;
using TNumber = TPatternProgram::TNumber;
using TNameList = TPatternProgram::TNameList;

}  // namespace

// Reads one level of pattern into the program. The pattern given is level 1;
// a regional pattern it refers to is read as level 2, inline, and refers to
// nothing further.
class TProgramBuilder final : public TPatternHandler {
  public:
    TProgramBuilder(TPatternProgram& program, const TRegionalFormats& formats, int level)
        : program_(program), formats_(formats), level_(level) {}

    void OnPiece(const TPatternPiece& piece) override {
        switch (piece.kind) {
            case TPatternPieceKind::kText:
                return Text(piece.text);
            case TPatternPieceKind::kDateSeparator:
                // Recorded even when the formats hold no separator and nothing is emitted, so that
                // Matches still notices when one is set later.
                program_.uses_ |= TPatternProgram::kDateSeparator;
                return Separator(formats_.DateSeparatorChar);
            case TPatternPieceKind::kTimeSeparator:
                program_.uses_ |= TPatternProgram::kTimeSeparator;
                return Separator(formats_.TimeSeparatorChar);
            case TPatternPieceKind::kDay:
                return Day(piece.count);
            case TPatternPieceKind::kMonth:
                return Month(piece.count);
            case TPatternPieceKind::kMinute:
                // The letter count becomes the minimum number of digits, capped at the field's
                // natural width: five letters still give two digits.
                return Number(TNumber::kMinute, std::min<std::size_t>(piece.count, 2));
            case TPatternPieceKind::kSecond:
                return Number(TNumber::kSecond, std::min<std::size_t>(piece.count, 2));
            case TPatternPieceKind::kMillisecond:
                return Number(TNumber::kMillisecond, std::min<std::size_t>(piece.count, 3));
            case TPatternPieceKind::kHour:
                return Number(piece.twelve_hour ? TNumber::kHour12 : TNumber::kHour24,
                              std::min<std::size_t>(piece.count, 2));
            case TPatternPieceKind::kYear:
                // One or two letters show the year modulo 100, three or more the whole year padded
                // to four digits: 2005 gives "05" or "2005".
                return piece.count <= 2 ? Number(TNumber::kYear2, 2) : Number(TNumber::kYear4, 4);
            case TPatternPieceKind::kTime:
                return piece.count == 1 ? Nested(TPatternProgram::kShortTime)
                                        : Nested(TPatternProgram::kLongTime);
            case TPatternPieceKind::kCombined:
                return Combined();
            case TPatternPieceKind::kEraYear:
                return Op({TOpKind::kEraYear, 0, 0, static_cast<std::uint32_t>(piece.count)});
            case TPatternPieceKind::kEraName:
                return Op({TOpKind::kEraName, 0, 0, static_cast<std::uint32_t>(piece.count)});
            case TPatternPieceKind::kMarker:
                return Marker(piece);
            case TPatternPieceKind::kLetterA:
                // Text on its own leaves this flag alone, so it is set here by hand.
                program_.needs_split_ = true;
                return Text(piece.source);
        }
    }

  private:
    // Everything but plain text enters the program through here. Setting last_ also ends any text
    // run, which matters to Marker: its bytes go into text_ directly, and a later text must not be
    // joined to them.
    void Op(TOp op) {
        program_.ops_.push_back(op);
        program_.needs_split_ = true;
        last_ = op.kind == TOpKind::kNumber ? TLast::kNumber : TLast::kOther;
    }

    // Adjacent texts become one, and a text right after a number rides with
    // it. Appending two texts as one cuts the same prefix at the length limit,
    // unless the second begins with a continuation byte that the cut could
    // move back over into the first.
    void Text(std::string_view text) {
        if (text.empty()) return;
        const auto first = static_cast<std::uint32_t>(program_.text_.size());
        const auto size = static_cast<std::uint32_t>(text.size());
        program_.text_ += text;
        const bool joins = !IsContinuationByte(text.front());
        if (last_ == TLast::kText && joins) {
            // Growing the size is enough because the new bytes lie directly behind the old ones in
            // text_; any other write to text_ is followed by Op, which resets last_.
            program_.ops_.back().size += size;
        } else if (last_ == TLast::kSuffix && joins) {
            program_.ops_.back().second_size += size;
        } else if (last_ == TLast::kNumber) {
            // Number left the second range empty, so it is free to hold the suffix. A day, a slash
            // and a month make two ops instead of three, the first carrying the slash.
            program_.ops_.back().second = first;
            program_.ops_.back().second_size = size;
            last_ = TLast::kSuffix;
        } else {
            program_.ops_.push_back({TOpKind::kText, 0, first, size});
            last_ = TLast::kText;
        }
    }

    void Separator(const std::optional<char>& separator) {
        // The view points at the single character inside formats_; Text appends it to text_ at
        // once, so the program keeps no pointer into the formats.
        if (separator) Text(std::string_view(&*separator, 1));
    }

    void Number(TNumber field, std::size_t min_digits) {
        Op({TOpKind::kNumber, static_cast<std::uint8_t>(field), 0,
            static_cast<std::uint32_t>(min_digits)});
    }

    void Name(TNameList list) { Op({TOpKind::kName, static_cast<std::uint8_t>(list)}); }

    void Day(std::size_t count) {
        if (count >= 6) return Nested(TPatternProgram::kLongDate);
        if (count == 5) return Nested(TPatternProgram::kShortDate);
        if (count == 4) return Name(TNameList::kDayNames);
        if (count == 3) return Name(TNameList::kDayAbbreviations);
        // One or two letters get here, and the count is the minimum width: the 7th shows as "7" or
        // "07".
        Number(TNumber::kDay, count);
    }

    void Month(std::size_t count) {
        if (count >= 4) return Name(TNameList::kMonthNames);
        if (count == 3) return Name(TNameList::kMonthAbbreviations);
        Number(TNumber::kMonth, count);
    }

    void Marker(const TPatternPiece& piece) {
        // The words come from the formats at render time, so they are neither stored here nor
        // compared by Matches.
        if (piece.marker == TDayHalfMarker::kAmPmText) return Op({TOpKind::kAmPmText});
        // "AM/PM" and "A/P" show their own letters, in the case written.
        const std::size_t size = piece.marker == TDayHalfMarker::kAmPm ? 2 : 1;
        // Where the second half starts in the source: in "AM/PM" the halves are at 0 and 3, in
        // "A/P" at 0 and 2. Both are stored without the slash, next to each other, so the second
        // begins at first + length.
        const std::size_t afternoon = piece.marker == TDayHalfMarker::kAmPm ? 3 : 2;
        const auto first = static_cast<std::uint32_t>(program_.text_.size());
        program_.text_ += piece.source.substr(0, size);
        program_.text_ += piece.source.substr(afternoon, size);
        const auto length = static_cast<std::uint32_t>(size);
        Op({TOpKind::kChoice, 0, first, length, first + length, length});
    }

    // "c": the short date, then the long time unless the time is 00:00:00.
    void Combined() {
        // Inside a regional pattern this piece yields nothing, which also keeps a short date that
        // refers to itself from recursing.
        if (level_ > 1) return;
        program_.needs_split_ = true;
        Nested(TPatternProgram::kShortDate);
        // An index rather than a reference, since the ops appended below may reallocate the
        // vector.
        const std::size_t skip = program_.ops_.size();
        // Goes in with size 0 as a placeholder. It also resets last_, so the space that follows
        // becomes an op of its own; as a suffix of the date's last number it would still show at
        // midnight.
        Op({TOpKind::kSkipIfMidnight});
        Text(" ");
        Nested(TPatternProgram::kLongTime);
        // Counts the ops behind the skip op. With the skip at index 1 and six ops in total this is
        // 6 - 1 - 1 = 4, and a renderer that adds 4 and then takes its normal step lands on index
        // 6.
        program_.ops_[skip].size = static_cast<std::uint32_t>(program_.ops_.size() - skip - 1);
        last_ = TLast::kOther;  // what follows is no part of the skipped ops
    }

    void Nested(TPatternProgram::TUse use) {
        if (level_ > 1) return;
        program_.uses_ |= use;
        TProgramBuilder nested(program_, formats_, level_ + 1);
        // last_ travels in and back out, so a text at either border of the nested pattern still
        // joins the op before it as if the pattern had been written out in place.
        nested.last_ = last_;
        ReadDatePattern(NestedPattern(use), nested);
        last_ = nested.last_;
    }

    const std::string& NestedPattern(TPatternProgram::TUse use) const {
        switch (use) {
            case TPatternProgram::kShortDate:
                return formats_.ShortDatePattern;
            case TPatternProgram::kLongDate:
                return formats_.LongDatePattern;
            case TPatternProgram::kShortTime:
                return formats_.ShortTimePattern;
            // Stands for kLongTime. Callers pass one of the four pattern uses; a separator flag
            // would end up here too.
            default:
                return formats_.LongTimePattern;
        }
    }

    TPatternProgram& program_;
    const TRegionalFormats& formats_;
    int level_;
    // What the last op is, for the text that follows it.
    enum class TLast { kOther, kText, kNumber, kSuffix };
    TLast last_ = TLast::kOther;
};

// The order matters: the builder must have finished the ops and text before the padding is added,
// and the bound and the template are computed from the finished ops. pattern_ keeps the pattern as
// given, even when "c" is read in place of an empty one, because Matches compares it with the
// caller's argument.
TPatternProgram TPatternProgram::Compile(std::string_view pattern,
                                         const TRegionalFormats& formats) {
    TPatternProgram program;
    program.pattern_ = pattern;
    TProgramBuilder builder(program, formats, 1);
    ReadDatePattern(pattern.empty() ? std::string_view("c") : pattern, builder);
    const std::uint8_t uses = program.uses_;
    // Only the regional patterns that were read are recorded; Matches tests the same flags and
    // ignores the others, so a change to an unused pattern does not cost a new compilation.
    if (uses & kShortDate) program.short_date_ = formats.ShortDatePattern;
    if (uses & kLongDate) program.long_date_ = formats.LongDatePattern;
    if (uses & kShortTime) program.short_time_ = formats.ShortTimePattern;
    if (uses & kLongTime) program.long_time_ = formats.LongTimePattern;
    program.date_separator_ = formats.DateSeparatorChar;
    program.time_separator_ = formats.TimeSeparatorChar;
    // Every short text can be copied whole from its start.
    program.text_.append(TTextBuffer::kShortText, '\0');
    const std::optional<std::size_t> bound = program.FixedBound();
    // Without a bound, or with one above the limit, Render goes through the appending calls of
    // TTextBuffer instead of RenderFixed.
    program.fits_ = bound && *bound <= kMaxDateTimeText;
    program.template_ = MakeTemplate(program.ops_, program.text_);
    return program;
}

namespace {

// memcpy allows a load from any alignment; the caller guarantees eight readable bytes.
std::uint64_t Load8(const char* from) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

std::uint32_t Load4(const char* from) {
    std::uint32_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

// Texts compared on every call, inline: patterns are short, and a word
// loaded from each end covers every size from 4 to 16 with no loop.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* const x = a.data();
    const char* const y = b.data();
    // The two loads overlap for sizes below 16: at size 10 they cover bytes 0 to 7 and 2 to 9.
    // Below 8 they would read outside the text, hence the separate case with four-byte loads.
    if (size >= 8 && size <= 16)
        return ((Load8(x) ^ Load8(y)) | (Load8(x + size - 8) ^ Load8(y + size - 8))) == 0;
    if (size >= 4 && size < 8)
        return ((Load4(x) ^ Load4(y)) | (Load4(x + size - 4) ^ Load4(y + size - 4))) == 0;
    // First, middle and last byte cover all of a short text: size 3 checks 0, 1, 2, size 2 checks
    // 0, 1, 1, and size 1 checks byte 0 three times. Size 0 must return first, as size - 1 would
    // wrap.
    if (size < 4)
        return size == 0 ||
               (x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1]);
    return std::memcmp(x, y, size) == 0;
}

}  // namespace

// Compares what Compile read from the formats and nothing else. Names, eras, the AM and PM texts
// and the language are looked up at render time, so a program stays valid when they change. If the
// builder ever reads another field of the formats, it needs a flag and a test here as well.
bool TPatternProgram::Matches(std::string_view pattern, const TRegionalFormats& formats) const {
    return SameText(pattern, pattern_) &&
           (!(uses_ & kShortDate) || SameText(formats.ShortDatePattern, short_date_)) &&
           (!(uses_ & kLongDate) || SameText(formats.LongDatePattern, long_date_)) &&
           (!(uses_ & kShortTime) || SameText(formats.ShortTimePattern, short_time_)) &&
           (!(uses_ & kLongTime) || SameText(formats.LongTimePattern, long_time_)) &&
           (!(uses_ & kDateSeparator) || formats.DateSeparatorChar == date_separator_) &&
           (!(uses_ & kTimeSeparator) || formats.TimeSeparatorChar == time_separator_);
}

namespace {

// Hours 0 and 12 both show as 12, and 13 shows as 1.
unsigned TwelveHour(unsigned hour) { return hour == 0 ? 12 : hour > 12 ? hour - 12 : hour; }

[[gnu::always_inline]] inline unsigned NumberOf(TNumber field, const TSplitDateTime& split) {
    switch (field) {
        case TNumber::kDay:
            return split.day;
        case TNumber::kMonth:
            return split.month;
        case TNumber::kYear2:
            return split.year % 100u;
        case TNumber::kYear4:
            return split.year;
        case TNumber::kHour24:
            return split.hour;
        case TNumber::kHour12:
            return TwelveHour(split.hour);
        case TNumber::kMinute:
            return split.minute;
        case TNumber::kSecond:
            return split.second;
        case TNumber::kMillisecond:
            return split.millisecond;
    }
    return 0;
}

// Names are indexed from 1; 0 (a date before 1 January 0001) renders nothing.
template <std::size_t N>
void AppendName(const std::array<std::string, N>& names, std::uint16_t index, TTextBuffer& out) {
    if (index >= 1 && index <= N) out.Append(names[index - 1u]);
}

void AppendNameOf(TNameList list, const TSplitDateTime& split, const TRegionalFormats& formats,
                  TTextBuffer& out) {
    switch (list) {
        case TNameList::kDayNames:
            return AppendName(formats.DayNames, split.weekday, out);
        case TNameList::kDayAbbreviations:
            return AppendName(formats.DayAbbreviations, split.weekday, out);
        case TNameList::kMonthNames:
            return AppendName(formats.MonthNames, split.month, out);
        case TNameList::kMonthAbbreviations:
            return AppendName(formats.MonthAbbreviations, split.month, out);
    }
}

// The era of the date: the last one that starts on or before it. None before
// 1 January 0001.
const TEra* FindEra(const TSplitDateTime& date, const std::vector<TEra>& eras) {
    // A zero month marks a date before 1 January 0001.
    if (date.month == 0) return nullptr;
    const auto day =
        std::make_tuple(std::int32_t{date.year}, std::int32_t{date.month}, std::int32_t{date.day});
    const TEra* found = nullptr;
    // The scan runs to the end and a later match replaces an earlier one, so the result is the
    // latest era only when the list is in ascending order of start. A date before the first start
    // gives null.
    for (const TEra& era : eras) {
        if (EraStart(era) <= day) found = &era;
    }
    return found;
}

// Year number within the era; a negative Direction counts down.
std::int64_t EraYear(const TEra& era, std::uint16_t year) {
    // Widened before subtracting, so a year before StartYear gives a negative count instead of
    // wrapping.
    const std::int64_t elapsed = std::int64_t{year} - era.StartYear;
    // With StartYear 2019, Offset 1 and a positive Direction, 2024 gives 1 + 5 = 6. With StartYear
    // 1911, Offset 1 and a negative Direction, 1910 has elapsed -1 and gives 2.
    return era.Offset + (era.Direction < 0 ? -elapsed : elapsed);
}

}  // namespace

// Split fields hold at most five digits.
constexpr std::size_t kMaxFieldDigits = 5;

// An upper limit on the bytes rendered, or nothing if some op's length depends on the formats or
// the era. Skipped ops are counted as if they were shown, because the limit must hold for every
// time of day.
std::optional<std::size_t> TPatternProgram::FixedBound() const {
    std::size_t bound = 0;
    for (const TOp& op : ops_) {
        if (op.kind == TOpKind::kText) {
            bound += op.size;
        } else if (op.kind == TOpKind::kNumber) {
            // A value may need more digits than the minimum, so a two-digit hour with a colon
            // counts as max(2, 5) + 1 = 6.
            bound += std::max<std::size_t>(op.size, kMaxFieldDigits) + op.second_size;
        } else if (op.kind != TOpKind::kSkipIfMidnight) {
            return std::nullopt;
        }
    }
    return bound;
}

namespace {

// A text that the slack of the buffer and of the program's text lets be
// copied in one fixed-size move when short.
[[gnu::always_inline]] inline char* CopyText(char* out, const char* text, std::size_t size) {
    if (size <= TTextBuffer::kShortText) {
        // Copies kShortText bytes whatever the size. The surplus lands behind the returned
        // position, where the next piece overwrites it or the final end leaves it out.
        std::memcpy(out, text, TTextBuffer::kShortText);
    } else {
        std::memcpy(out, text, size);
    }
    return out + size;
}

}  // namespace

// Texts and numbers only, into a buffer they are known to fit.
void TPatternProgram::RenderFixed(const TSplitDateTime& split, TTextBuffer& out) const {
    const char* const text = text_.data();
    char* at = out.End();
    const TOp* const end = ops_.data() + ops_.size();
    for (const TOp* op = ops_.data(); op < end; ++op) {
        if (op->kind == TOpKind::kText) {
            at = CopyText(at, text + op->first, op->size);
        } else if (op->kind == TOpKind::kNumber) {
            at = WriteNumber(at, NumberOf(static_cast<TNumber>(op->field), split), op->size);
            // With no suffix the size is 0: the move still happens, but the position does not
            // advance.
            at = CopyText(at, text + op->second, op->second_size);
        } else if (split.hour == 0 && split.minute == 0 && split.second == 0) {
            // The loop's own increment then steps past the last skipped op. Milliseconds are not
            // looked at, so 00:00:00.500 counts as midnight too.
            op += op->size;  // kSkipIfMidnight
        }
    }
    out.SetEnd(at);
}

// On failure nothing is changed, and MakeTemplate gives up the whole template.
bool TPatternProgram::TTemplate::Append(const char* from, std::size_t count) {
    if (size + count > kSize) return false;
    std::memcpy(text.data() + size, from, count);
    size += count;
    return true;
}

// A slot is a place where two digits get patched in. The flags tell RenderTemplate which derived
// pairs to compute; a slot added without its flag would read an entry of the pairs array that was
// never set.
void TPatternProgram::TTemplate::AddSlot(std::size_t offset, TPair pair) {
    slots[slot_count++] = {static_cast<std::uint8_t>(offset), pair};
    has_hour12 = has_hour12 || pair == kHour12Pair;
    has_millisecond = has_millisecond || pair == kMillisecondTens || pair == kMillisecondLow;
}

bool TPatternProgram::TTemplate::AppendNumber(TNumber field, std::size_t min_digits) {
    // Only the widths every value of the field fills: two digits, a four-digit
    // year (up to 9999, which the caller checks) and three-digit milliseconds.
    const std::size_t width = field == TNumber::kYear4 ? 4 : field == TNumber::kMillisecond ? 3 : 2;
    // A single-letter field has a minimum of 1 and is refused, since "9" and "10" would shift
    // everything behind them.
    if (min_digits != width || size + width > kSize) return false;
    switch (field) {
        case TNumber::kDay:
            AddSlot(size, kDayPair);
            break;
        case TNumber::kMonth:
            AddSlot(size, kMonthPair);
            break;
        case TNumber::kYear2:
            AddSlot(size, kYearLow);
            break;
        case TNumber::kYear4:
            // Two slots side by side: 2024 becomes 20 and 24.
            AddSlot(size, kYearHigh);
            AddSlot(size + 2, kYearLow);
            break;
        case TNumber::kHour24:
            AddSlot(size, kHour24Pair);
            break;
        case TNumber::kHour12:
            AddSlot(size, kHour12Pair);
            break;
        case TNumber::kMinute:
            AddSlot(size, kMinutePair);
            break;
        case TNumber::kSecond:
            AddSlot(size, kSecondPair);
            break;
        case TNumber::kMillisecond:
            // Three digits are written as two pairs that overlap in the middle one: 123 puts 12 at
            // offset 0 and 23 at offset 1, and 7 gives 00 and then 07, which leaves "007".
            AddSlot(size, kMillisecondTens);
            AddSlot(size + 1, kMillisecondLow);
            break;
    }
    size += width;
    return true;
}

// Lays the ops out as one fixed text with slots for the digits, or returns nothing if an op has a
// variable width or the text is too long.
std::optional<TPatternProgram::TTemplate> TPatternProgram::MakeTemplate(const std::vector<TOp>& ops,
                                                                        const std::string& text) {
    TTemplate result;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const TOp& op = ops[i];
        if (op.kind == TOpKind::kText) {
            if (!result.Append(text.data() + op.first, op.size)) return std::nullopt;
        } else if (op.kind == TOpKind::kNumber) {
            if (!result.AppendNumber(static_cast<TNumber>(op.field), op.size)) return std::nullopt;
            if (!result.Append(text.data() + op.second, op.second_size)) return std::nullopt;
        } else if (op.kind == TOpKind::kSkipIfMidnight && !result.has_skip &&
                   i + op.size + 1 == ops.size()) {
            // Accepted only once, and only when the skipped ops reach the end of the program,
            // because midnight then just means a shorter result that ends at before_skip. Text
            // after the skipped part would have to move, which a template cannot do.
            result.has_skip = true;
            result.before_skip = result.size;
        } else {
            return std::nullopt;
        }
    }
    if (!result.has_skip) result.before_skip = result.size;
    return result;
}

// Writes all kSize bytes at the given position, even for a shorter result, and returns the end of
// the part that counts. The caller provides that room and a year of at most 9999, as year / 100
// must stay a two-digit index.
char* TPatternProgram::RenderTemplate(const TSplitDateTime& split, char* const at) const {
    QUENDRA_ASSERT(split.year <= 9999);
    // The split fields, read as an array, are where the pairs name them.
    static_assert(sizeof(TSplitDateTime) == 8 * sizeof(std::uint16_t));
    static_assert(offsetof(TSplitDateTime, month) == TTemplate::kMonthPair * 2);
    static_assert(offsetof(TSplitDateTime, day) == TTemplate::kDayPair * 2);
    static_assert(offsetof(TSplitDateTime, hour) == TTemplate::kHour24Pair * 2);
    static_assert(offsetof(TSplitDateTime, minute) == TTemplate::kMinutePair * 2);
    static_assert(offsetof(TSplitDateTime, second) == TTemplate::kSecondPair * 2);
    std::uint16_t pairs[TTemplate::kPairCount];
    // The raw fields go in first; the entries derived below must come after, or this copy could
    // overwrite them.
    std::memcpy(pairs, &split, sizeof split);
    const unsigned year = split.year;
    pairs[TTemplate::kYearLow] = static_cast<std::uint16_t>(year % 100);
    pairs[TTemplate::kYearHigh] = static_cast<std::uint16_t>(year / 100);
    if (template_->has_hour12)
        pairs[TTemplate::kHour12Pair] = static_cast<std::uint16_t>(TwelveHour(split.hour));
    if (template_->has_millisecond) {
        const unsigned millisecond = split.millisecond;
        pairs[TTemplate::kMillisecondTens] = static_cast<std::uint16_t>(millisecond / 10);
        pairs[TTemplate::kMillisecondLow] = static_cast<std::uint16_t>(millisecond % 100);
    }
    std::memcpy(at, template_->text.data(), TTemplate::kSize);
    const TTemplate::TSlot* const end = template_->slots.data() + template_->slot_count;
    for (const TTemplate::TSlot* slot = template_->slots.data(); slot < end; ++slot) {
        // The digits for a value v start at byte 2 * v of the table, so 24 is read from byte 48.
        std::memcpy(at + slot->offset, kTwoDigits + std::size_t{2} * pairs[slot->pair], 2);
    }
    const bool midnight = split.hour == 0 && split.minute == 0 && split.second == 0;
    // The time has been patched in at midnight as well; returning the earlier end is what drops
    // it.
    return at + (template_->has_skip && midnight ? template_->before_skip : template_->size);
}

std::string TPatternProgram::Text(const TSplitDateTime& split,
                                  const TRegionalFormats& formats) const {
    // A template needs neither the formats nor a TTextBuffer, just a local array of the exact size
    // RenderTemplate writes.
    if (template_ && split.year <= 9999) {
        char text[TTemplate::kSize];
        return std::string(text, RenderTemplate(split, text));
    }
    TTextBuffer out;
    Render(split, formats, out);
    return out.ToString();
}

void TPatternProgram::AppendText(const TSplitDateTime& split, const TRegionalFormats& formats,
                                 std::string& out) const {
    // A separate buffer, because Render demands an empty one while the caller's string may already
    // hold text.
    TTextBuffer text;
    Render(split, formats, text);
    out += text.View();
}

void TPatternProgram::Render(const TSplitDateTime& split, const TRegionalFormats& formats,
                             TTextBuffer& out) const {
    // The bound and the template count from an empty buffer.
    QUENDRA_ASSERT(out.Empty());
    // A year above 9999 does not fit the template's four places, so it falls through to the
    // op-based ways, which allow for five digits.
    if (template_ && split.year <= 9999) return out.SetEnd(RenderTemplate(split, out.End()));
    if (fits_) return RenderFixed(split, out);
    const bool afternoon = split.hour >= 12;
    const char* const text = text_.data();
    const TOp* const end = ops_.data() + ops_.size();
    for (const TOp* at = ops_.data(); at < end; ++at) {
        const TOp& op = *at;
        switch (op.kind) {
            case TOpKind::kText:
                if (op.size <= TTextBuffer::kShortText) {
                    out.AppendShort(text + op.first, op.size);
                } else {
                    out.Append(std::string_view(text + op.first, op.size));
                }
                break;
            case TOpKind::kNumber:
                out.AppendNumber(NumberOf(static_cast<TNumber>(op.field), split), op.size);
                if (op.second_size == 0) break;
                if (op.second_size <= TTextBuffer::kShortText) {
                    out.AppendShort(text + op.second, op.second_size);
                } else {
                    out.Append(std::string_view(text + op.second, op.second_size));
                }
                break;
            case TOpKind::kName:
                AppendNameOf(static_cast<TNameList>(op.field), split, formats, out);
                break;
            case TOpKind::kChoice:
                // The first range holds the morning letters, the second the afternoon ones; noon
                // counts as afternoon.
                out.Append(afternoon ? std::string_view(text + op.second, op.second_size)
                                     : std::string_view(text + op.first, op.size));
                break;
            case TOpKind::kAmPmText:
                out.Append(afternoon ? formats.TimePmText : formats.TimeAmText);
                break;
            case TOpKind::kEraName:
                RenderEraName(op, split, formats, out);
                break;
            case TOpKind::kEraYear:
                RenderEraYear(op, split, formats, out);
                break;
            case TOpKind::kSkipIfMidnight:
                if (split.hour == 0 && split.minute == 0 && split.second == 0) at += op.size;
                break;
        }
    }
}

// "g": the era name; a single "g" shortens it where the language does.
void TPatternProgram::RenderEraName(const TOp& op, const TSplitDateTime& split,
                                    const TRegionalFormats& formats, TTextBuffer& out) const {
    const TEra* era = FindEra(split, formats.Eras);
    if (era == nullptr) return;
    std::string_view name = era->Name;
    if (op.size == 1 && !name.empty() && formats.PrimaryLanguage == kLanguageJapanese) {
        // Cut by character, not by byte, so a multi-byte first character stays whole. The check
        // for an empty name guards this call.
        name = name.substr(0, CharacterSize(name));
    } else if (op.size == 1 && formats.PrimaryLanguage == kLanguageChinese &&
               formats.SubLanguage == kSubLanguageTraditional && CountCharacters(name) == 4) {
        // Drops the first two of the four characters and keeps the last two.
        for (int skipped = 0; skipped < 2; ++skipped) name.remove_prefix(CharacterSize(name));
    }
    out.Append(name);
}

// "e": the year within the era. Runs of three or more give the whole year
// number (at least two digits, as era years are written); shorter runs give
// its last two digits, and a single "e" drops one leading zero.
void TPatternProgram::RenderEraYear(const TOp& op, const TSplitDateTime& split,
                                    const TRegionalFormats& formats, TTextBuffer& out) const {
    const TEra* era = FindEra(split, formats.Eras);
    if (era == nullptr) return;
    const std::int64_t year = EraYear(*era, split.year);
    // The sign is written apart, so the cut to two digits below works on the magnitude alone.
    if (year < 0) out.Append("-");
    // Negating after the conversion to unsigned is defined even for the smallest 64-bit value,
    // where -year would overflow.
    std::uint64_t digits =
        year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
    if (op.size >= 3) return out.AppendNumber(digits, 2);
    digits %= 100;
    // For year 105, "eee" gave "105" above, "ee" gives "05" here and "e" gives "5"; for year 112
    // both of the shorter runs give "12".
    out.AppendNumber(digits, op.size == 1 && digits < 10 ? 1 : 2);
}

namespace {

// A handful of patterns are in use at a time; each thread keeps its own.
struct TProgramCache {
    static constexpr std::size_t kEntries = 8;
    std::array<std::optional<TPatternProgram>, kEntries> entries;
    // The entry the next miss will overwrite. Entries are replaced in turn, regardless of how
    // recently they were used, so the ninth compilation takes the place of the first.
    std::size_t next = 0;
    // Calls come in runs of the same pattern: the last one found is tried first.
    std::size_t last = 0;

    // The reference points into the cache: a later miss on the same thread may overwrite that
    // entry, so it should not be kept across calls.
    [[gnu::noinline]] const TPatternProgram& Find(std::string_view pattern,
                                                  const TRegionalFormats& formats) {
        for (std::size_t i = 0; i < kEntries; ++i) {
            if (entries[i] && entries[i]->Matches(pattern, formats)) {
                last = i;
                return *entries[i];
            }
        }
        // Both indices move before Compile runs. If it throws, the entry keeps its previous
        // content, and CompiledPattern still tests that content before using it.
        last = next;
        next = (next + 1) % kEntries;
        entries[last] = TPatternProgram::Compile(pattern, formats);
        return *entries[last];
    }
};

// One cache per thread means no locking, at the price of each thread compiling its own programs.
thread_local TProgramCache program_cache;

}  // namespace

// Flattened: the comparison with the last program is the whole cost of a hit.
[[gnu::flatten]] const TPatternProgram& CompiledPattern(std::string_view pattern,
                                                        const TRegionalFormats& formats) {
    TProgramCache& cache = program_cache;
    const std::optional<TPatternProgram>& last = cache.entries[cache.last];
    // The entry is empty until this thread's first compilation, hence the test before Matches.
    if (last && last->Matches(pattern, formats)) [[likely]]
        return *last;
    return cache.Find(pattern, formats);
}

}  // namespace quendra::detail
