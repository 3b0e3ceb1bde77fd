#include "converter.h"

#include "quendra/conversions.h"
#include "quendra/date_time_text.h"
#include "quendra/number_text.h"

namespace quendra_convert {

namespace {

// The patterns of the seven texts of "Unix to DateTime", in their order; the
// empty pattern is the whole date and time in the regional form.
const std::string kFieldPatterns[] = {"d", "m", "yyyy", "h", "n", "s", ""};
const std::string& kRegionalPattern = kFieldPatterns[6];

[[noreturn]] void RejectFieldCount(std::size_t count, bool reverse) {
    throw EFieldCountError(std::string(reverse ? "expected 6 or 7" : "expected 1 or 2") +
                           " tab-separated fields, got " + std::to_string(count));
}

// The seven texts, tab-separated. A failure takes back what was appended.
void AppendFields(quendra::TDateTime value, std::string& out) {
    const std::size_t start = out.size();
    try {
        for (const std::string& pattern : kFieldPatterns) {
            if (&pattern != kFieldPatterns) out += '\t';
            quendra::AppendDateTimeText(pattern, value, out);
        }
    } catch (...) {
        out.resize(start);
        throw;
    }
}

}  // namespace

TConverter::TConverter(const TOptions& options) : options_(options) {
    try {
        default_offset_hours_ = quendra::ParseDecimal(options.Offset);
        default_offset_valid_ = true;
    } catch (const quendra::EConvertError&) {
        // Reported with the conversion that needs it.
    }
}

void TConverter::Convert(const std::string* fields, std::size_t count, std::string& out) {
    if (options_.Reverse) {
        if (count != 6 && count != 7) RejectFieldCount(count, true);
        ConvertDate(fields, count == 7 ? fields[6] : options_.Offset, out);
    } else {
        if (count != 1 && count != 2) RejectFieldCount(count, false);
        ConvertTimestamp(fields[0], count == 2 ? &fields[1] : nullptr, out);
    }
}

TUnit TConverter::UnitOf(const std::string& timestamp) const {
    return options_.Reverse ? TUnit::Seconds : ResolveUnit(options_.Unit, timestamp);
}

void TConverter::ConvertTimestamp(const std::string& timestamp, const std::string* offset,
                                  std::string& out) {
    // The timestamp is read first, so that it is the one named when both
    // texts are bad.
    const long double seconds = ParseTimestamp(timestamp, UnitOf(timestamp));
    const long double hours = offset ? quendra::ParseDecimal(*offset) : DefaultOffsetHours();
    const quendra::TDateTime value = quendra::TimestampToDateTime(seconds, hours);
    switch (options_.Form) {
        case TOutputForm::Regional:
            quendra::AppendDateTimeText(kRegionalPattern, value, out);
            break;
        case TOutputForm::Pattern:
            quendra::AppendDateTimeText(options_.Pattern, value, out);
            break;
        case TOutputForm::Fields:
            AppendFields(value, out);
            break;
    }
}

void TConverter::ConvertDate(const std::string* fields, const std::string& offset,
                             std::string& out) {
    out += quendra::ConvertDateToTimestamp(fields[0], fields[1], fields[2], fields[3], fields[4],
                                           fields[5], offset);
}

long double TConverter::DefaultOffsetHours() const {
    return default_offset_valid_ ? default_offset_hours_ : quendra::ParseDecimal(options_.Offset);
}

}  // namespace quendra_convert
