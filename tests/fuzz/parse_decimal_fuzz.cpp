/*
 * Feeds arbitrary bytes to ParseDecimal under either decimal separator: each text must give a
 * finite value or an EConvertError whose message passes CheckRejection.
 */
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "quendra/exceptions.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    // Reading data[0] and computing size - 1 both need at least one byte.
    if (size == 0) return 0;
    // The first byte picks the separator in force.
    RegionalFormats.DecimalSeparatorChar = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const long double value = ParseDecimal(text);
        fuzz::Check(std::isfinite(value), "parsed value is finite", text);
    } catch (const EConvertError& e) {
        fuzz::CheckRejection(e.Message(), text, " ist kein gültiger Gleitkommawert");
    }
    return 0;
}
