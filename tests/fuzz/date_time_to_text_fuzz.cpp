/*
 * Renders a double under arbitrary pattern bytes and aborts if the text is overlong or a valid
 * UTF-8 pattern gives invalid text.
 */
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "quendra/date_time_text.h"
#include "quendra/exceptions.h"

// Any double and any pattern bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    if (size < 8) return 0;
    double value = 0;
    std::memcpy(&value, data, 8);
    // Empty when the input is exactly 8 bytes.
    const std::string pattern(reinterpret_cast<const char*>(data + 8), size - 8);
    // Exceptions other than EMathError and EIntError escape and fail the run.
    try {
        const std::string text = DateTimeToText(pattern, value);
        fuzz::Check(text.size() <= kMaxDateTimeText, "at most 256 bytes", text);
        if (fuzz::IsValidUtf8(pattern))
            fuzz::Check(fuzz::IsValidUtf8(text), "valid UTF-8 pattern gives valid UTF-8", text);
    } catch (const EMathError&) {
    } catch (const EIntError&) {
    }
    return 0;
}
