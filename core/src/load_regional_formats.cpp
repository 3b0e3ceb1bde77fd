#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "language.h"
#include "quendra/date_pattern.h"
#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"

namespace quendra {

namespace {

// Settings are read as if through a 256-byte buffer with its terminating
// NUL: a text of 256 bytes or more does not fit and counts as unreadable.
constexpr std::size_t kMaxSettingBytes = 255;

std::optional<std::string> Fitting(std::optional<std::string> text) {
    if (text && text->size() > kMaxSettingBytes) return std::nullopt;
    return text;
}

std::string ReadText(const LocaleSource& source, LocaleItem item, const std::string& fallback) {
    return Fitting(source.Read(item)).value_or(fallback);
}

// A character setting holds one byte at most; "" is a readable "no character".
std::optional<char> ReadChar(const LocaleSource& source, LocaleItem item,
                             std::optional<char> fallback) {
    const std::optional<std::string> text = source.Read(item);
    if (!text || text->size() > 1) return fallback;
    if (text->empty()) return std::nullopt;
    return text->front();
}

// "12" -> 12, "-3" -> -3; anything else (" 1", "1a", "", "99999999999") -> none.
std::optional<std::int32_t> ParseDecimalInteger(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Numeric settings default to "0", and text that is no integer counts as 0.
std::int32_t ReadNumber(const LocaleSource& source, LocaleItem item) {
    return ParseDecimalInteger(ReadText(source, item, "0")).value_or(0);
}

template <std::size_t N>
void ReadNames(const LocaleSource& source, NameList list, std::array<std::string, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<std::string> name = Fitting(source.ReadName(list, static_cast<int>(i)));
        if (name && !name->empty()) names[i] = *name;  // else the fallback name stays
    }
}

// Era calendars show the era ("ggg") and the year within it ("e") where the
// pattern has the Gregorian year: "gg yy/MM/dd" -> "ggg ee/MM/dd". Era
// letters next to each other, in either case, become three for each pair;
// quoted text stays as it is.
class TEraCalendarRewrite final : public TPatternHandler {
  public:
    void OnPiece(const TPatternPiece& piece) override {
        if (piece.kind == TPatternPieceKind::kEraName) {
            era_letters_ += piece.source;
            return;
        }
        FlushEraLetters();
        if (piece.kind == TPatternPieceKind::kYear) {
            result_.append(piece.count, 'e');
        } else {
            result_ += piece.source;
        }
    }

    std::string Result() && {
        FlushEraLetters();
        return std::move(result_);
    }

  private:
    void FlushEraLetters() {
        for (std::size_t pair = 0; pair < era_letters_.size() / 2; ++pair) result_ += "ggg";
        if (era_letters_.size() % 2 != 0) result_ += era_letters_.back();
        era_letters_.clear();
    }

    std::string result_;
    std::string era_letters_;
};

std::string RewriteForEraCalendar(std::string_view pattern) {
    TEraCalendarRewrite rewrite;
    ReadDatePattern(pattern, rewrite);
    return std::move(rewrite).Result();
}

// Drops the era names ("g" runs, in either case) and keeps everything else as
// written, quoted text included: "'g' gg yy" -> "'g'  yy".
class TEraLetterRemoval final : public TPatternHandler {
  public:
    void OnPiece(const TPatternPiece& piece) override {
        if (piece.kind != TPatternPieceKind::kEraName) result_ += piece.source;
    }

    std::string Result() && { return std::move(result_); }

  private:
    std::string result_;
};

std::string WithoutEraLetters(std::string_view pattern) {
    TEraLetterRemoval removal;
    ReadDatePattern(pattern, removal);
    return std::move(removal).Result();
}

std::string AdaptDatePattern(std::string pattern, std::int32_t calendar_type,
                             std::uint16_t primary_language) {
    if (calendar_type >= 3 && calendar_type <= 5) return RewriteForEraCalendar(pattern);
    // Without their era calendar these languages' patterns keep no era.
    if (primary_language == detail::kLanguageChinese ||
        primary_language == detail::kLanguageJapanese ||
        primary_language == detail::kLanguageKorean)
        return WithoutEraLetters(pattern);
    return pattern;
}

// Calendar type defaults to "1", and text that is no integer counts as 1.
std::int32_t ReadCalendarType(const LocaleSource& source) {
    return ParseDecimalInteger(ReadText(source, LocaleItem::CalendarType, "1")).value_or(1);
}

// The language identifier: a primary language of 0 (unknown, unreadable or
// out of range) means English (United States).
void ReadLanguage(const LocaleSource& source, TRegionalFormats& formats) {
    const std::int32_t primary = ReadNumber(source, LocaleItem::PrimaryLanguage);
    const std::int32_t sub = ReadNumber(source, LocaleItem::SubLanguage);
    if (primary <= 0 || primary > 0x3FF) {
        formats.PrimaryLanguage = detail::kLanguageEnglish;
        formats.SubLanguage = detail::kSubLanguageUnitedStates;
        return;
    }
    formats.PrimaryLanguage = static_cast<std::uint16_t>(primary);
    formats.SubLanguage = static_cast<std::uint16_t>(sub >= 0 && sub <= 0x3F ? sub : 0);
}

// hh:mm:ss on the 24-hour clock; "AMPM h:mm:ss" or "h:mm:ss AMPM" on the
// 12-hour clock, after where the locale puts its marker.
void ComposeTimePatterns(const LocaleSource& source, TRegionalFormats& formats) {
    const std::string hour = ReadNumber(source, LocaleItem::HourLeadingZero) != 0 ? "hh" : "h";
    std::string prefix;
    std::string suffix;
    if (ReadNumber(source, LocaleItem::ClockHours) == 0) {
        if (ReadNumber(source, LocaleItem::MarkerFirst) != 0) {
            prefix = "AMPM ";
        } else {
            suffix = " AMPM";
        }
    }
    formats.ShortTimePattern = prefix + hour + ":mm" + suffix;
    formats.LongTimePattern = prefix + hour + ":mm:ss" + suffix;
}

}  // namespace

void LoadRegionalFormats(const LocaleSource& source) {
    TRegionalFormats formats;
    ReadLanguage(source, formats);
    const std::int32_t calendar_type = ReadCalendarType(source);
    formats.ShortDatePattern =
        AdaptDatePattern(ReadText(source, LocaleItem::ShortDate, formats.ShortDatePattern),
                         calendar_type, formats.PrimaryLanguage);
    formats.LongDatePattern =
        AdaptDatePattern(ReadText(source, LocaleItem::LongDate, formats.LongDatePattern),
                         calendar_type, formats.PrimaryLanguage);
    ComposeTimePatterns(source, formats);
    formats.DateSeparatorChar =
        ReadChar(source, LocaleItem::DateSeparator, formats.DateSeparatorChar);
    formats.TimeSeparatorChar =
        ReadChar(source, LocaleItem::TimeSeparator, formats.TimeSeparatorChar);
    formats.DecimalSeparatorChar =
        ReadChar(source, LocaleItem::DecimalSeparator, formats.DecimalSeparatorChar);
    formats.TimeAmText = ReadText(source, LocaleItem::AmText, formats.TimeAmText);
    formats.TimePmText = ReadText(source, LocaleItem::PmText, formats.TimePmText);
    ReadNames(source, NameList::MonthAbbreviations, formats.MonthAbbreviations);
    ReadNames(source, NameList::MonthNames, formats.MonthNames);
    ReadNames(source, NameList::DayAbbreviations, formats.DayAbbreviations);
    ReadNames(source, NameList::DayNames, formats.DayNames);
    formats.Eras = source.Eras();
    RegionalFormats = std::move(formats);
}

}  // namespace quendra
