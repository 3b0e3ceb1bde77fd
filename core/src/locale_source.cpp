#include "quendra/locale_source.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "strftime_pattern.h"

namespace quendra {

namespace {

// ---- Character sets --------------------------------------------------------

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts of a locale category come in that category's character set; ours are
// UTF-8. ASCII text is the same in every set glibc supports, so only other
// text goes through iconv.
class Utf8Converter {
  public:
    explicit Utf8Converter(const char* codeset) {
        const std::string_view name = codeset != nullptr ? codeset : "";
        utf8_ = name == "UTF-8" || name == "utf8";
        if (!utf8_ && !name.empty()) descriptor_ = iconv_open("UTF-8", codeset);
    }
    ~Utf8Converter() {
        if (descriptor_ != kNoDescriptor) iconv_close(descriptor_);
    }
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;

    std::optional<std::string> operator()(const char* text) const {
        if (text == nullptr) return std::nullopt;
        const std::string_view view(text);
        if (utf8_ || IsAscii(view)) return std::string(view);
        if (descriptor_ == kNoDescriptor) return std::nullopt;
        return Convert(view);
    }

  private:
    inline static const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

    std::optional<std::string> Convert(std::string_view text) const {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        // A character grows to at most 4 bytes of UTF-8 (plus a reset sequence
        // of stateful sets, which never exceeds the same bound here).
        std::string out(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t in_left = text.size();
        char* at = out.data();
        std::size_t out_left = out.size();
        if (iconv(descriptor_, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1) ||
            iconv(descriptor_, nullptr, nullptr, &at, &out_left) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        out.resize(out.size() - out_left);
        return out;
    }

    bool utf8_ = false;
    iconv_t descriptor_ = kNoDescriptor;
};

// ---- Languages -------------------------------------------------------------

struct LanguageId {
    std::string_view code;  // ISO 639 code as in locale names
    int id;                 // the desktop's primary language identifier
};

// Sorted by code for the binary search below.
constexpr std::array kLanguages = {
    LanguageId{"af", 54}, LanguageId{"ar", 1},  LanguageId{"az", 44}, LanguageId{"be", 35},
    LanguageId{"bg", 2},  LanguageId{"bn", 69}, LanguageId{"bs", 26}, LanguageId{"ca", 3},
    LanguageId{"cs", 5},  LanguageId{"cy", 82}, LanguageId{"da", 6},  LanguageId{"de", 7},
    LanguageId{"el", 8},  LanguageId{"en", 9},  LanguageId{"es", 10}, LanguageId{"et", 37},
    LanguageId{"eu", 45}, LanguageId{"fa", 41}, LanguageId{"fi", 11}, LanguageId{"fo", 56},
    LanguageId{"fr", 12}, LanguageId{"ga", 60}, LanguageId{"gl", 86}, LanguageId{"he", 13},
    LanguageId{"hi", 57}, LanguageId{"hr", 26}, LanguageId{"hu", 14}, LanguageId{"hy", 43},
    LanguageId{"id", 33}, LanguageId{"is", 15}, LanguageId{"it", 16}, LanguageId{"ja", 17},
    LanguageId{"ka", 55}, LanguageId{"kk", 63}, LanguageId{"ko", 18}, LanguageId{"lt", 39},
    LanguageId{"lv", 38}, LanguageId{"mk", 47}, LanguageId{"ms", 62}, LanguageId{"mt", 58},
    LanguageId{"nb", 20}, LanguageId{"nl", 19}, LanguageId{"nn", 20}, LanguageId{"no", 20},
    LanguageId{"pl", 21}, LanguageId{"pt", 22}, LanguageId{"rm", 23}, LanguageId{"ro", 24},
    LanguageId{"ru", 25}, LanguageId{"sk", 27}, LanguageId{"sl", 36}, LanguageId{"sq", 28},
    LanguageId{"sr", 26}, LanguageId{"sv", 29}, LanguageId{"sw", 65}, LanguageId{"ta", 73},
    LanguageId{"tg", 40}, LanguageId{"th", 30}, LanguageId{"tr", 31}, LanguageId{"uk", 34},
    LanguageId{"ur", 32}, LanguageId{"uz", 67}, LanguageId{"vi", 42}, LanguageId{"zh", 4},
};

static_assert(std::is_sorted(kLanguages.begin(), kLanguages.end(),
                             [](const LanguageId& a, const LanguageId& b) {
                                 return a.code < b.code;
                             }));

// "de_DE.UTF-8" -> "de" (language) and "DE" (territory); "sr_RS@latin" -> "sr", "RS".
std::pair<std::string_view, std::string_view> SplitLocaleName(std::string_view name) {
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    std::string_view territory;
    if (language.size() < name.size() && name[language.size()] == '_') {
        territory = name.substr(language.size() + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    return {language, territory};
}

// Unknown languages (and "C", "POSIX") stay unreadable: the record then
// counts them as English.
std::pair<std::optional<std::string>, std::optional<std::string>> ReadLanguage(
    std::string_view locale_name) {
    const auto [language, territory] = SplitLocaleName(locale_name);
    const auto found = std::lower_bound(
        kLanguages.begin(), kLanguages.end(), language,
        [](const LanguageId& entry, std::string_view code) { return entry.code < code; });
    if (found == kLanguages.end() || found->code != language) return {};
    // Chinese is Traditional (1) where the traditional script is in use and
    // Simplified (2) elsewhere; other languages take their main variant.
    const bool simplified =
        language == "zh" && territory != "TW" && territory != "HK" && territory != "MO";
    return {std::to_string(found->id), simplified ? "2" : "1"};
}

// ---- Eras ----------------------------------------------------------------

struct EraDate {
    std::int64_t year;  // astronomical: 0 is 1 BC
    int month;
    int day;
    auto operator<=>(const EraDate&) const = default;
};

constexpr EraDate kFirstDate{1, 1, 1};

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < -1'000'000 || value > 1'000'000) return std::nullopt;
    return value;
}

// "1989/01/08" and "-0543/01/01"; the era tables count years before 1 as
// -1, -2, ... with no year 0, so -543 is the astronomical year -542.
std::optional<EraDate> ParseEraDate(std::string_view text) {
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto year = ParseWhole(text.substr(0, first));
    const auto month = ParseWhole(text.substr(first + 1, second - first - 1));
    const auto day = ParseWhole(text.substr(second + 1));
    if (!year || *year == 0 || !month || *month < 1 || *month > 12 || !day || *day < 1 || *day > 31)
        return std::nullopt;
    return EraDate{*year < 0 ? *year + 1 : *year, static_cast<int>(*month), static_cast<int>(*day)};
}

// The end of an era: a date, or "+*" / "-*" for the end of time either way.
std::optional<EraDate> ParseEraEnd(std::string_view text) {
    if (text == "+*") return EraDate{INT64_MAX, 12, 31};
    if (text == "-*") return EraDate{INT64_MIN, 1, 1};
    return ParseEraDate(text);
}

// One entry "direction:offset:start:end:name:format" as the era it gives from
// 1 January 0001 on; none when malformed or wholly before that day.
std::optional<TEra> ParseEraEntry(std::string_view entry) {
    std::array<std::string_view, 5> fields;
    for (std::string_view& field : fields) {
        const std::size_t colon = entry.find(':');
        field = entry.substr(0, colon);
        entry = colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
    }
    const auto& [direction, offset_text, start_text, end_text, name] = fields;
    const auto offset = ParseWhole(offset_text);
    const auto start = ParseEraDate(start_text);
    const auto end = ParseEraEnd(end_text);
    if ((direction != "+" && direction != "-") || !offset || !start || !end) return std::nullopt;
    // An era may run backwards in time from its start date; its numbers then
    // grow towards the past.
    const bool forward = *end >= *start;
    const std::int64_t step = (direction == "+" ? 1 : -1) * (forward ? 1 : -1);
    const EraDate latest = forward ? *end : *start;
    if (latest < kFirstDate) return std::nullopt;
    const EraDate earliest = std::max(forward ? *start : *end, kFirstDate);
    const std::int64_t first_number = *offset + (earliest.year - start->year) * step;
    if (earliest.year > INT32_MAX || first_number < INT32_MIN || first_number > INT32_MAX)
        return std::nullopt;
    return TEra{static_cast<std::int32_t>(earliest.year),
                earliest.month,
                earliest.day,
                static_cast<std::int32_t>(first_number),
                static_cast<std::int32_t>(step),
                std::string(name)};
}

bool StartsBefore(const TEra& a, const TEra& b) {
    return std::tie(a.StartYear, a.StartMonth, a.StartDay) <
           std::tie(b.StartYear, b.StartMonth, b.StartDay);
}

// True when `next` only goes on numbering `era`, as the first-year entries
// ("1989/01/08 to 1989/12/31, offset 1") that era tables keep apart do.
bool Continues(const TEra& era, const TEra& next) {
    const std::int64_t expected =
        era.Offset + std::int64_t{next.StartYear - era.StartYear} * era.Direction;
    return next.Name == era.Name && next.Direction == era.Direction && next.Offset == expected;
}

// ---- Reading glibc ---------------------------------------------------------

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

// ---- Public helpers --------------------------------------------------------

std::optional<std::string> StrftimeToPattern(std::string_view format) {
    const std::optional<detail::StrftimePieces> pieces = detail::SplitStrftime(format);
    if (!pieces) return std::nullopt;
    return detail::PiecesToDatePattern(*pieces);
}

std::vector<TEra> ErasFromEntries(const std::vector<std::string>& entries) {
    std::vector<TEra> eras;
    for (const std::string& entry : entries) {
        if (std::optional<TEra> era = ParseEraEntry(entry)) eras.push_back(std::move(*era));
    }
    std::stable_sort(eras.begin(), eras.end(), StartsBefore);
    std::vector<TEra> merged;
    for (TEra& era : eras) {
        if (merged.empty() || !Continues(merged.back(), era)) merged.push_back(std::move(era));
    }
    return merged;
}

// ---- GlibcLocaleSource -----------------------------------------------------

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
    auto list = [this](NameList list) { return names_[static_cast<int>(list)]; };
    ReadNameList(reader, ABMON_1, 12, list(NameList::MonthAbbreviations));
    ReadNameList(reader, MON_1, 12, list(NameList::MonthNames));
    ReadNameList(reader, ABDAY_1, 7, list(NameList::DayAbbreviations));
    ReadNameList(reader, DAY_1, 7, list(NameList::DayNames));

    eras_ = ErasFromEntries(ReadEraEntries(reader));
}

std::optional<std::string> GlibcLocaleSource::Read(LocaleItem item) const {
    const int index = static_cast<int>(item);
    if (index < 0 || index >= kItemCount) return std::nullopt;
    return items_[index];
}

std::optional<std::string> GlibcLocaleSource::ReadName(NameList list, int entry) const {
    const int index = static_cast<int>(list);
    const int size = list == NameList::MonthAbbreviations || list == NameList::MonthNames ? 12 : 7;
    if (index < 0 || index >= kNameListCount || entry < 0 || entry >= size) return std::nullopt;
    return names_[index][entry];
}

std::vector<TEra> GlibcLocaleSource::Eras() const { return eras_; }

}  // namespace quendra
