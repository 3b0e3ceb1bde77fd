#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "era_order.h"
#include "locale_parsing.h"

namespace quendra {

namespace {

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

// True when `next` only goes on numbering `era`, as the first-year entries
// ("1989/01/08 to 1989/12/31, offset 1") that era tables keep apart do.
bool Continues(const TEra& era, const TEra& next) {
    const std::int64_t expected =
        era.Offset + std::int64_t{next.StartYear - era.StartYear} * era.Direction;
    return next.Name == era.Name && next.Direction == era.Direction && next.Offset == expected;
}

}  // namespace

std::vector<TEra> ErasFromEntries(const std::vector<std::string>& entries) {
    std::vector<TEra> eras;
    for (const std::string& entry : entries) {
        if (std::optional<TEra> era = ParseEraEntry(entry)) eras.push_back(std::move(*era));
    }
    std::stable_sort(eras.begin(), eras.end(), detail::StartsBefore);
    std::vector<TEra> merged;
    for (TEra& era : eras) {
        if (merged.empty() || !Continues(merged.back(), era)) merged.push_back(std::move(era));
    }
    return merged;
}

}  // namespace quendra
