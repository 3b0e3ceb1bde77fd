#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "iconv_text.h"
#include "locale_languages.h"
#include "locale_parsing.h"
#include "quendra/locale_source.h"
#include "strftime_pattern.h"

namespace quendra {

namespace {

std::optional<std::string> NonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

// The opened locale with the character sets of its time and number texts.
class LocaleReader {
  public:
    explicit LocaleReader(locale_t locale)
        : locale_(locale),
          time_text_(nl_langinfo_l(_NL_TIME_CODESET, locale)),
          number_text_(nl_langinfo_l(_NL_NUMERIC_CODESET, locale)) {}

    std::optional<std::string> Time(nl_item item) const { return ToUtf8(Raw(item)); }
    // A text of the time category that Raw gave.
    std::optional<std::string> ToUtf8(const char* time_text) const { return time_text_(time_text); }
    std::optional<std::string> Number(nl_item item) const {
        return number_text_(nl_langinfo_l(item, locale_));
    }
    const char* Raw(nl_item item) const { return nl_langinfo_l(item, locale_); }

  private:
    locale_t locale_;
    Utf8Converter time_text_;
    Utf8Converter number_text_;
};

struct ShortDate {
    std::optional<std::string> pattern;
    std::optional<std::string> separator;
};

// An empty format is one the locale does not define. The separator of a
// format we cannot follow stays unreadable too: it would only garble the
// default pattern that takes the format's place.
ShortDate ReadShortDate(const LocaleReader& reader) {
    const std::optional<std::string> format = NonEmpty(reader.Time(D_FMT));
    const auto pieces = format ? detail::SplitStrftime(*format) : std::nullopt;
    if (!pieces) return {};
    std::optional<std::string> pattern = detail::PiecesToDatePattern(*pieces);
    if (!pattern) return {};
    return {std::move(pattern), detail::DateFieldSeparator(*pieces)};
}

// glibc keeps no long date; the format of date(1) serves where it shows the
// date alone ("%A %d %B %Y"), but most locales put the time in it too.
std::optional<std::string> ReadLongDate(const LocaleReader& reader) {
    const std::optional<std::string> format = NonEmpty(reader.Time(_DATE_FMT));
    return format ? StrftimeToPattern(*format) : std::nullopt;
}

// "%r" and an empty time format both mean the locale's 12-hour format, and
// glibc's "%r" falls back to the POSIX one where that is empty.
detail::ClockFormat ReadClock(const LocaleReader& reader) {
    std::string twelve_hour = reader.Time(T_FMT_AMPM).value_or("");
    if (twelve_hour.empty()) twelve_hour = "%I:%M:%S %p";
    const std::string format = NonEmpty(reader.Time(T_FMT)).value_or(twelve_hour);
    const auto pieces = detail::SplitStrftime(format, twelve_hour);
    return pieces ? detail::ReadClockFormat(*pieces) : detail::ClockFormat{};
}

void ReadNameList(const LocaleReader& reader, nl_item first, int count,
                  std::optional<std::string>* names) {
    for (int i = 0; i < count; ++i) names[i] = reader.Time(first + i);
}

// Each era entry is a NUL-terminated string, one after the other.
std::vector<std::string> ReadEraEntries(const LocaleReader& reader) {
    // glibc answers this numeric item in the low 32 bits of the pointer.
    const auto count = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(reader.Raw(_NL_TIME_ERA_NUM_ENTRIES)));
    constexpr std::uint32_t kMaxEras = 256;  // guards against a corrupt count
    std::vector<std::string> entries;
    const char* entry = reader.Raw(ERA);
    for (std::uint32_t i = 0; i < count && i < kMaxEras && entry != nullptr; ++i) {
        if (std::optional<std::string> text = reader.ToUtf8(entry))
            entries.push_back(std::move(*text));
        entry += std::string_view(entry).size() + 1;
    }
    return entries;
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};

}  // namespace

GlibcLocaleSource::GlibcLocaleSource() {
    const locale_t opened = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (opened == static_cast<locale_t>(nullptr)) return;
    const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> owner(opened);
    const LocaleReader reader(opened);
    auto set = [this](LocaleItem item, std::optional<std::string> value) {
        items_[static_cast<int>(item)] = std::move(value);
    };

    ShortDate short_date = ReadShortDate(reader);
    set(LocaleItem::ShortDate, std::move(short_date.pattern));
    set(LocaleItem::DateSeparator, std::move(short_date.separator));
    set(LocaleItem::LongDate, ReadLongDate(reader));

    detail::ClockFormat clock = ReadClock(reader);
    set(LocaleItem::ClockHours, std::move(clock.clock_hours));
    set(LocaleItem::HourLeadingZero, std::move(clock.hour_leading_zero));
    set(LocaleItem::MarkerFirst, std::move(clock.marker_first));
    set(LocaleItem::TimeSeparator, std::move(clock.separator));

    set(LocaleItem::DecimalSeparator, reader.Number(RADIXCHAR));
    set(LocaleItem::AmText, reader.Time(AM_STR));
    set(LocaleItem::PmText, reader.Time(PM_STR));
    set(LocaleItem::CalendarType, "1");
    auto [primary, sub] = ReadLanguage(reader.Raw(_NL_LOCALE_NAME(LC_TIME)));
    set(LocaleItem::PrimaryLanguage, std::move(primary));
    set(LocaleItem::SubLanguage, std::move(sub));

    // MON_n is the form a date uses next to a day number; glibc's ALTMON_n
    // forms for a month standing alone are not read.
    auto list = [this](NameList name_list) { return names_[static_cast<int>(name_list)]; };
    ReadNameList(reader, ABMON_1, 12, list(NameList::MonthAbbreviations));
    ReadNameList(reader, MON_1, 12, list(NameList::MonthNames));
    ReadNameList(reader, ABDAY_1, 7, list(NameList::DayAbbreviations));
    ReadNameList(reader, DAY_1, 7, list(NameList::DayNames));

    eras_ = ErasFromEntries(ReadEraEntries(reader));
}

}  // namespace quendra
