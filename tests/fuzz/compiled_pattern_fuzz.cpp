#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>

#include "fuzz_support.h"
#include "quendra/date_time_text.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"
#include "split_date_time_text.h"

namespace {

using namespace quendra;

// The text, or the kind and message of the error raised instead.
template <typename Render>
std::string Outcome(Render render) {
    try {
        return "text: " + render();
    } catch (const Exception& error) {
        return std::string("error: ") + typeid(error).name() + " " + error.Message();
    }
}

std::optional<char> Separator(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text.front();
}

}  // namespace

// A value (8 bytes), then NUL-separated texts: two patterns and the regional
// patterns and separators to render them under. Each pattern is rendered
// under the settings, then again after the settings changed to what the
// second half of the texts says, and must always give what a pattern read
// afresh gives: a program kept from before never shows through.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    double value = 0;
    std::memcpy(&value, data, 8);
    const auto texts = fuzz::SplitTexts(data + 8, size - 8, 8);
    const TRegionalFormats saved = RegionalFormats;
    for (int round = 0; round < 2; ++round) {
        const std::size_t at = round == 0 ? 2 : 5;
        RegionalFormats.ShortDatePattern = texts[at];
        RegionalFormats.LongTimePattern = texts[at + 1];
        RegionalFormats.DateSeparatorChar = Separator(texts[at + 2]);
        RegionalFormats.TimeSeparatorChar =
            texts[at + 2].size() > 1 ? Separator(texts[at + 2].substr(1)) : std::nullopt;
        for (int which = 0; which < 2; ++which) {
            const std::string& pattern = texts[static_cast<std::size_t>(which)];
            const std::string fresh =
                Outcome([&] { return detail::DateTimeToTextFirstSeen(pattern, value); });
            const std::string kept = Outcome([&] { return DateTimeToText(pattern, value); });
            fuzz::Check(kept == fresh, "kept program renders as a fresh one", pattern);
            fuzz::Check(Outcome([&] { return DateTimeToText(pattern, value); }) == fresh,
                        "second call renders as the first", pattern);
        }
    }
    RegionalFormats = saved;
    return 0;
}
