/*
 * Feeds the whole input to ParseInteger: an accepted value must survive IntegerToText and a second
 * parse, a rejected one goes to CheckRejection.
 */
#include <string>

#include "fuzz_support.h"
#include "quendra/exceptions.h"
#include "quendra/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int32_t value = ParseInteger(text);
        // Values are compared, not texts, so the input may be spelled differently from
        // IntegerToText's output.
        fuzz::Check(ParseInteger(IntegerToText(value)) == value, "integer round trip", text);
    } catch (const EConvertError& e) {
        fuzz::CheckRejection(e.Message(), text, " ist kein gültiger Integerwert");
    }
    return 0;
}
