// The order of eras and dates by the day they start on.
#pragma once

#include <cstdint>
#include <tuple>

#include "quendra/regional_formats.h"

namespace quendra::detail {

// Year, month and day of an era's first day, for comparing with another
// era's or with a date's.
inline std::tuple<std::int32_t, std::int32_t, std::int32_t> EraStart(const TEra& era) {
    return {era.StartYear, era.StartMonth, era.StartDay};
}

inline bool StartsBefore(const TEra& a, const TEra& b) { return EraStart(a) < EraStart(b); }

}  // namespace quendra::detail
