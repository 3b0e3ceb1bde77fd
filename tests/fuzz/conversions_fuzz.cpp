/*
 * Runs arbitrary texts through both conversions and aborts when a result breaks its length bounds;
 * a thrown Exception counts as an ordinary rejection.
 */
#include <string>

#include "fuzz_support.h"
#include "quendra/conversions.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"

// Seven texts separated by NUL bytes, fed to both commands.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    RegionalFormats.DecimalSeparatorChar = ',';
    const auto t = fuzz::SplitTexts(data, size, 7);
    try {
        for (const std::string& text : ConvertTimestampToDate(t[0], t[6]))
            fuzz::Check(text.size() <= 256, "text length", text);
    } catch (const Exception&) {
    }
    // A try block of its own, so that texts the first command rejects still reach the second.
    try {
        const std::string text = ConvertDateToTimestamp(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
        fuzz::Check(!text.empty() && text.size() <= 26, "timestamp text length", text);
    } catch (const Exception&) {
    }
    return 0;
}
