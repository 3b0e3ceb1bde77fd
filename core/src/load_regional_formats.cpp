#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// Length of the UTF-8 character that starts at `at`, never past the end.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size() - at) length = text.size() - at;
    return length;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lower) {
    if (text.size() - at < lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = text[at + i];
        if (c != lower[i] && c != lower[i] - 'a' + 'A') return false;
    }
    return true;
}

// Era calendars show the era ("ggg") and the year within it ("e") where the
// pattern has the Gregorian year: "gg yy/MM/dd" -> "ggg ee/MM/dd".
std::string RewriteForEraCalendar(std::string_view pattern) {
    static constexpr std::pair<std::string_view, std::string_view> kRewrites[] = {
        {"gg", "ggg"}, {"yyyy", "eeee"}, {"yy", "ee"}, {"y", "e"}};
    std::string result;
    std::size_t at = 0;
    while (at < pattern.size()) {
        if (static_cast<unsigned char>(pattern[at]) >= 0x80) {
            const std::size_t length = CharacterLength(pattern, at);
            result.append(pattern, at, length);
            at += length;
            continue;
        }
        bool rewritten = false;
        for (const auto& [from, to] : kRewrites) {
            if (!StartsWithIgnoringCase(pattern, at, from)) continue;
            result += to;
            at += from.size();
            rewritten = true;
            break;
        }
        if (!rewritten) result += pattern[at++];
    }
    return result;
}

std::string WithoutEraLetters(std::string pattern) {
    std::erase_if(pattern, [](char c) { return c == 'g' || c == 'G'; });
    return pattern;
}

constexpr std::uint16_t kChinese = 4;
constexpr std::uint16_t kJapanese = 17;
constexpr std::uint16_t kKorean = 18;
constexpr std::uint16_t kEnglish = 9;
constexpr std::uint16_t kEnglishUnitedStates = 1;

std::string AdaptDatePattern(std::string pattern, std::int32_t calendar_type,
                             std::uint16_t primary_language) {
    if (calendar_type >= 3 && calendar_type <= 5) return RewriteForEraCalendar(pattern);
    // Without their era calendar these languages' patterns keep no era.
    if (primary_language == kChinese || primary_language == kJapanese ||
        primary_language == kKorean)
        return WithoutEraLetters(std::move(pattern));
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
        formats.PrimaryLanguage = kEnglish;
        formats.SubLanguage = kEnglishUnitedStates;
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
