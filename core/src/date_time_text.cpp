#include "quendra/date_time_text.h"

#include <string>
#include <string_view>

#include "pattern_program.h"
#include "quendra/regional_formats.h"
#include "split_date_time_text.h"

namespace quendra {

namespace {

std::string Render(const detail::TPatternProgram& program, const TSplitDateTime& split) {
    return program.Text(split, RegionalFormats);
}

// A value is split only when the pattern has a field that needs it, so that a
// pattern of text alone renders even a value that cannot be split.
TSplitDateTime SplitIfNeeded(const detail::TPatternProgram& program, TDateTime value) {
    return program.NeedsSplit() ? SplitDateTime(value) : TSplitDateTime{};
}

std::string Render(const detail::TPatternProgram& program, TDateTime value) {
    return Render(program, SplitIfNeeded(program, value));
}

}  // namespace

std::string DateTimeToText(const std::string& pattern, TDateTime value) {
    return Render(detail::CompiledPattern(pattern, RegionalFormats), value);
}

void AppendDateTimeText(const std::string& pattern, TDateTime value, std::string& out) {
    const detail::TPatternProgram& program = detail::CompiledPattern(pattern, RegionalFormats);
    program.AppendText(SplitIfNeeded(program, value), RegionalFormats, out);
}

std::string detail::SplitDateTimeToText(std::string_view pattern, const TSplitDateTime& split) {
    return Render(CompiledPattern(pattern, RegionalFormats), split);
}

std::string detail::DateTimeToTextFirstSeen(std::string_view pattern, TDateTime value) {
    return Render(TPatternProgram::Compile(pattern, RegionalFormats), value);
}

}  // namespace quendra
