#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

// Any 80-bit pattern: NaNs, infinities, denormals and unnormals included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quendra;
    if (size < 11) return 0;
    RegionalFormats.DecimalSeparatorChar = (data[10] & 1) ? ',' : '.';
    long double value = 0;
    std::memcpy(&value, data, 10);
    const std::string text = DecimalToText(value);
    fuzz::Check(!text.empty() && text.size() <= 26, "text length", text);
    // Unnormal patterns compare unordered like NaNs; they and denormals have no
    // 15 significant digits to keep.
    const bool ordinary = value == value && std::isfinite(value) &&
                          std::fabs(value) >= std::numeric_limits<long double>::min();
    if (!ordinary) return 0;
    const long double back = ParseDecimal(text);
    const long double relative = std::fabs((back - value) / value);
    fuzz::Check(relative <= 5.1e-15L, "15 significant digits survive the round trip", text);
    return 0;
}
