/*
 * Drives two locale readers, picked by the lowest bit of the first byte. When it is set, the
 * remaining bytes become era entries for ErasFromEntries, whose result must be in date order.
 * Otherwise they are one format for StrftimeToPattern, and the pattern it gives is rendered with
 * DateTimeToText. Nothing is caught here, so an exception from either path ends the run.
 */
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "locale_parsing.h"
#include "quendra/date_time_text.h"
#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"

// The first byte chooses: a strftime date format to translate, or era entries
// (separated by NUL bytes) to read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        const auto eras = ErasFromEntries(fuzz::SplitTexts(data + 1, size - 1, 8));
        for (std::size_t i = 0; i < eras.size(); ++i) {
            fuzz::Check(eras[i].StartYear >= 1, "eras start in year 1 or later");
            if (i > 0) {
                const TEra& a = eras[i - 1];
                const TEra& b = eras[i];
                // Month counts only within the same year, day only within the same month; equal
                // start dates pass.
                fuzz::Check(a.StartYear < b.StartYear ||
                                (a.StartYear == b.StartYear &&
                                 (a.StartMonth < b.StartMonth ||
                                  (a.StartMonth == b.StartMonth && a.StartDay <= b.StartDay))),
                            "eras oldest first");
            }
        }
        return 0;
    }
    const auto pattern = StrftimeToPattern(text);
    // Declining to translate a format is an accepted outcome.
    if (!pattern) return 0;
    if (fuzz::IsValidUtf8(text))
        fuzz::Check(fuzz::IsValidUtf8(*pattern), "valid UTF-8 in, valid UTF-8 out", *pattern);
    // A translated pattern renders any ordinary date without error.
    const std::string rendered = DateTimeToText(*pattern, 38725.75);
    fuzz::Check(rendered.size() <= kMaxDateTimeText, "rendered length", rendered);
    return 0;
}
