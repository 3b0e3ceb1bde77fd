#include "quendra/windows_locale_source.h"

#include <windows.h>

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "civil_days.h"
#include "quendra/wide_text.h"

namespace quendra {

namespace {

// ---- Texts from the calls --------------------------------------------------

// Settings are read into a 256-unit buffer, as the record reads them: a
// longer text does not fit and is unreadable. A count beyond the buffer or a
// text not NUL-terminated within its count is a broken answer, unreadable
// too; a NUL before the end ends the text.
constexpr int kBufferUnits = 256;

template <typename Call>
std::optional<std::string> ReadText(Call call) {
    std::array<wchar_t, kBufferUnits> buffer{};
    const int count = call(buffer.data(), kBufferUnits);
    if (count <= 0 || count > kBufferUnits) return std::nullopt;
    if (buffer[static_cast<std::size_t>(count - 1)] != L'\0') return std::nullopt;
    const std::wstring_view text(buffer.data());
    return NarrowStrict(text);
}

std::optional<std::string> ReadInfo(const WindowsLocaleCalls& calls, LCTYPE type) {
    return ReadText(
        [&](wchar_t* buffer, int size) { return calls.LocaleInfo(type, buffer, size); });
}

// ---- Items -----------------------------------------------------------------

constexpr std::pair<LocaleItem, LCTYPE> kTextItems[] = {
    {LocaleItem::ShortDate, LOCALE_SSHORTDATE},
    {LocaleItem::LongDate, LOCALE_SLONGDATE},
    {LocaleItem::DateSeparator, LOCALE_SDATE},
    {LocaleItem::TimeSeparator, LOCALE_STIME},
    {LocaleItem::DecimalSeparator, LOCALE_SDECIMAL},
    {LocaleItem::ClockHours, LOCALE_ITIME},
    {LocaleItem::HourLeadingZero, LOCALE_ITLZERO},
    {LocaleItem::MarkerFirst, LOCALE_ITIMEMARKPOSN},
    {LocaleItem::AmText, LOCALE_S1159},
    {LocaleItem::PmText, LOCALE_S2359},
    {LocaleItem::CalendarType, LOCALE_ICALENDARTYPE},
};

// The language identifier comes as four hexadecimal digits, "0407": its low
// 10 bits are the primary language, the rest the sublanguage. Language 0
// stays unreadable, which the record counts as English.
std::pair<std::optional<std::string>, std::optional<std::string>> ReadLanguage(
    const WindowsLocaleCalls& calls) {
    const std::optional<std::string> text = ReadInfo(calls, LOCALE_ILANGUAGE);
    if (!text || text->empty() || text->size() > 4) return {};
    unsigned id = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id, 16);
    if (error != std::errc() || end != text->data() + text->size() || id == 0) return {};
    return {std::to_string(id & 0x3FF), std::to_string(id >> 10)};
}

// The first LCTYPE of each list; Windows counts the weekdays from Monday, so
// Sunday, entry 0 of ours, is its seventh.
LCTYPE NameType(NameList list, int entry) {
    const auto monthly = static_cast<LCTYPE>(entry);
    const auto weekly = static_cast<LCTYPE>((entry + 6) % 7);
    switch (list) {
        case NameList::MonthAbbreviations:
            return LOCALE_SABBREVMONTHNAME1 + monthly;
        case NameList::MonthNames:
            return LOCALE_SMONTHNAME1 + monthly;
        case NameList::DayAbbreviations:
            return LOCALE_SABBREVDAYNAME1 + weekly;
        case NameList::DayNames:
            break;
    }
    return LOCALE_SDAYNAME1 + weekly;
}

int NameCount(NameList list) {
    return list == NameList::MonthAbbreviations || list == NameList::MonthNames ? 12 : 7;
}

// ---- Eras ------------------------------------------------------------------

constexpr std::int64_t kFirstDay = 1;                                        // 0001-01-01
constexpr std::int64_t kLastDay = detail::DayNumberFromCivil(9999, 12, 31);  // 3652059
constexpr std::size_t kMaxEras = 256;  // guards against an answer that never settles

class AltCalendar {
  public:
    explicit AltCalendar(const WindowsLocaleCalls& calls) : calls_(calls) {}

    std::optional<std::string> Format(std::int64_t day_number, const wchar_t* pattern) const {
        const detail::TCivilDate date = detail::CivilFromDayNumber(day_number);
        return ReadText([&](wchar_t* buffer, int size) {
            return calls_.AltCalendarDate(static_cast<int>(date.year), static_cast<int>(date.month),
                                          static_cast<int>(date.day), pattern, buffer, size);
        });
    }
    std::optional<std::string> EraName(std::int64_t day_number) const {
        return Format(day_number, L"gg");
    }
    // The era's year number on that day; 1 when it cannot be read.
    std::int32_t EraYear(std::int64_t day_number) const {
        const std::string text = Format(day_number, L"yyyy").value_or("");
        std::int32_t year = 1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
        if (error != std::errc() || end != text.data() + text.size()) return 1;
        return year;
    }

  private:
    const WindowsLocaleCalls& calls_;
};

// The first day after `from` whose era name differs from that of `from`, or
// the day after the last; eras follow each other and never come back.
std::int64_t NextEraStart(const AltCalendar& calendar, std::int64_t from,
                          const std::optional<std::string>& name) {
    std::int64_t same = from;
    std::int64_t other = kLastDay + 1;
    while (other - same > 1) {
        const std::int64_t middle = same + (other - same) / 2;
        (calendar.EraName(middle) == name ? same : other) = middle;
    }
    return other;
}

// The eras as the calendar names them, found by bisecting the years 1 to
// 9999 at each change of name. Days the calendar cannot format lie in no era.
std::vector<TEra> ScanEras(const WindowsLocaleCalls& calls) {
    const AltCalendar calendar(calls);
    std::vector<TEra> eras;
    for (std::int64_t start = kFirstDay; start <= kLastDay && eras.size() < kMaxEras;) {
        const std::optional<std::string> name = calendar.EraName(start);
        const std::int64_t next = NextEraStart(calendar, start, name);
        if (name && !name->empty()) {
            const detail::TCivilDate date = detail::CivilFromDayNumber(start);
            eras.push_back(
                TEra{static_cast<std::int32_t>(date.year), static_cast<std::int32_t>(date.month),
                     static_cast<std::int32_t>(date.day), calendar.EraYear(start), 1, *name});
        }
        start = next;
    }
    return eras;
}

bool IsEraCalendar(const std::optional<std::string>& calendar_type) {
    return calendar_type == "3" || calendar_type == "4" || calendar_type == "5";
}

// ---- The real calls --------------------------------------------------------

class SystemCalls final : public WindowsLocaleCalls {
  public:
    int LocaleInfo(unsigned long type, wchar_t* buffer, int size) const override {
        return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, size);
    }
    int AltCalendarDate(int year, int month, int day, const wchar_t* pattern, wchar_t* buffer,
                        int size) const override {
        SYSTEMTIME date{};
        date.wYear = static_cast<WORD>(year);
        date.wMonth = static_cast<WORD>(month);
        date.wDay = static_cast<WORD>(day);
        return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_USE_ALT_CALENDAR, &date, pattern, buffer,
                              size);
    }
};

}  // namespace

WindowsLocaleSource::WindowsLocaleSource() : WindowsLocaleSource(SystemCalls()) {}

WindowsLocaleSource::WindowsLocaleSource(const WindowsLocaleCalls& calls) {
    for (const auto& [item, type] : kTextItems)
        items_[static_cast<int>(item)] = ReadInfo(calls, type);
    auto [primary, sub] = ReadLanguage(calls);
    items_[static_cast<int>(LocaleItem::PrimaryLanguage)] = std::move(primary);
    items_[static_cast<int>(LocaleItem::SubLanguage)] = std::move(sub);
    for (const NameList list : {NameList::MonthAbbreviations, NameList::MonthNames,
                                NameList::DayAbbreviations, NameList::DayNames}) {
        for (int entry = 0; entry < NameCount(list); ++entry)
            names_[static_cast<int>(list)][entry] = ReadInfo(calls, NameType(list, entry));
    }
    if (IsEraCalendar(items_[static_cast<int>(LocaleItem::CalendarType)])) eras_ = ScanEras(calls);
}

}  // namespace quendra
