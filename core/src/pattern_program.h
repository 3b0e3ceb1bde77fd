// A date pattern read once into a program of ready pieces, and the cache that
// keeps the programs of the patterns in use.
//
// A program depends on the pattern text and on those regional settings that
// reading it consulted (the nested regional patterns and the separators); the
// names, markers and eras it looks up when it runs. So a program stays right
// for as long as those settings are unchanged, which the cache checks on
// every call.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quendra/date_time.h"
#include "quendra/regional_formats.h"
#include "text_buffer.h"

namespace quendra::detail {

class TPatternProgram {
  public:
    enum class TOpKind : std::uint8_t {
        kText,            // text_[first, first + size)
        kNumber,          // TNumber `field`, at least `size` digits, then text `second`
        kName,            // TNameList `field`
        kChoice,          // text_ range `first`/`size` before noon, `second`/`second_size` after
        kAmPmText,        // the regional morning or afternoon text
        kEraName,         // the era's name, `size` the run length
        kEraYear,         // the year within the era, `size` the run length
        kSkipIfMidnight,  // skips the next `size` ops at 00:00:00
    };
    enum class TNumber : std::uint8_t {
        kDay,
        kMonth,
        kYear2,
        kYear4,
        kHour24,
        kHour12,
        kMinute,
        kSecond,
        kMillisecond
    };
    enum class TNameList : std::uint8_t {
        kDayNames,
        kDayAbbreviations,
        kMonthNames,
        kMonthAbbreviations
    };

    struct TOp {
        TOpKind kind;
        std::uint8_t field = 0;
        std::uint32_t first = 0;
        std::uint32_t size = 0;
        std::uint32_t second = 0;
        std::uint32_t second_size = 0;
    };

    // The empty pattern means "c".
    static TPatternProgram Compile(std::string_view pattern, const TRegionalFormats& formats);

    // True when the program was read from `pattern` under settings that give
    // the same program as `formats`.
    bool Matches(std::string_view pattern, const TRegionalFormats& formats) const;

    // Whether rendering needs the value split.
    bool NeedsSplit() const { return needs_split_; }

    void Render(const TSplitDateTime& split, const TRegionalFormats& formats,
                TTextBuffer& out) const;

    // The rendered text itself.
    std::string Text(const TSplitDateTime& split, const TRegionalFormats& formats) const;
    // The rendered text appended to `out`, which keeps its capacity.
    void AppendText(const TSplitDateTime& split, const TRegionalFormats& formats,
                    std::string& out) const;

  private:
    friend class TProgramBuilder;

    // The regional settings a program was read under, where it consulted them.
    enum TUse : std::uint8_t {
        kShortDate = 1,
        kLongDate = 2,
        kShortTime = 4,
        kLongTime = 8,
        kDateSeparator = 16,
        kTimeSeparator = 32
    };

    // A program of texts and numbers of fixed width, up to one skip that runs
    // to its end, as its whole text with blanks where the digits go. Every
    // number is written as pairs of digits, each pair one copy from the digit
    // table: a four-digit year as its hundreds and the rest, three-digit
    // milliseconds as their tens and then their last two digits, one place
    // further on, so that the second pair writes the tens digit again.
    struct TTemplate {
        static constexpr std::size_t kSize = 64;
        // What a pair of digits shows, each below 100 for a year up to 9999:
        // the split fields where they are (TSplitDateTime's order), then
        // the ones worked out from them.
        enum TPair : std::uint8_t {
            kMonthPair = 1,
            kDayPair = 2,
            kHour24Pair = 4,
            kMinutePair = 5,
            kSecondPair = 6,
            kYearLow = 8,
            kYearHigh,
            kHour12Pair,
            kMillisecondTens,
            kMillisecondLow,
            kPairCount
        };
        struct TSlot {
            std::uint8_t offset;
            TPair pair;
        };
        std::array<char, kSize> text{};
        std::size_t size = 0;
        std::size_t before_skip = 0;  // the text up to the skip; `size` without one
        bool has_skip = false;
        std::size_t slot_count = 0;
        std::array<TSlot, kSize> slots{};  // a slot per 1.5 bytes at most
        // Whether the 12-hour clock and the milliseconds are shown: most
        // templates need neither, so they are worked out only when shown.
        bool has_hour12 = false;
        bool has_millisecond = false;

        // False when the text would not fit.
        bool Append(const char* from, std::size_t count);
        // False when the number has no fixed width or would not fit.
        bool AppendNumber(TNumber field, std::size_t min_digits);
        void AddSlot(std::size_t offset, TPair pair);
    };
    static std::optional<TTemplate> MakeTemplate(const std::vector<TOp>& ops,
                                                 const std::string& text);
    // Writes the template's text from `at` on, up to TTemplate::kSize bytes,
    // and returns where the text ends.
    char* RenderTemplate(const TSplitDateTime& split, char* at) const;

    // The bound of the program's output when it has only texts and numbers;
    // none when it looks up names, markers or eras.
    std::optional<std::size_t> FixedBound() const;
    void RenderFixed(const TSplitDateTime& split, TTextBuffer& out) const;
    void RenderEraName(const TOp& op, const TSplitDateTime& split, const TRegionalFormats& formats,
                       TTextBuffer& out) const;
    void RenderEraYear(const TOp& op, const TSplitDateTime& split, const TRegionalFormats& formats,
                       TTextBuffer& out) const;

    std::string pattern_;
    std::vector<TOp> ops_;
    std::string text_;
    bool needs_split_ = false;
    // Whether the output always fits, and so needs no checks as it is written.
    bool fits_ = false;
    std::optional<TTemplate> template_;
    std::uint8_t uses_ = 0;
    // The settings named in uses_, as they were when the program was read.
    std::string short_date_;
    std::string long_date_;
    std::string short_time_;
    std::string long_time_;
    std::optional<char> date_separator_;
    std::optional<char> time_separator_;
};

// The program of `pattern` under `formats`, read on first sight and kept for
// later calls while it matches. Valid until the next call on this thread.
const TPatternProgram& CompiledPattern(std::string_view pattern, const TRegionalFormats& formats);

}  // namespace quendra::detail
