#include "quendra/date_time_text.h"

#include <string>
#include <string_view>

#include "pattern_program.h"
#include "quendra/regional_formats.h"
#include "split_date_time_text.h"

namespace quendra {

namespace {

void Render(const detail::TPatternProgram& program, const TSplitDateTime& split, std::string& out) {
    program.AppendText(split, RegionalFormats, out);
}

// A value is split only when the pattern has a field that needs it, so that a
// pattern of text alone renders even a value that cannot be split.
void Render(const detail::TPatternProgram& program, TDateTime value, std::string& out) {
    Render(program, program.NeedsSplit() ? SplitDateTime(value) : TSplitDateTime{}, out);
}

}  // namespace

std::string DateTimeToText(const std::string& pattern, TDateTime value) {
    std::string text;
    AppendDateTimeText(pattern, value, text);
    return text;
}

void AppendDateTimeText(const std::string& pattern, TDateTime value, std::string& out) {
    Render(detail::CompiledPattern(pattern, RegionalFormats), value, out);
}

std::string detail::SplitDateTimeToText(std::string_view pattern, const TSplitDateTime& split) {
    std::string text;
    Render(CompiledPattern(pattern, RegionalFormats), split, text);
    return text;
}

std::string detail::DateTimeToTextFirstSeen(std::string_view pattern, TDateTime value) {
    std::string text;
    Render(TPatternProgram::Compile(pattern, RegionalFormats), value, text);
    return text;
}

}  // namespace quendra
