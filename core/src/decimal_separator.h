// The decimal separator that number texts are read and written with.
#pragma once

#include "quendra/regional_formats.h"

namespace quendra::detail {

// Without a separator character in the regional settings, numbers keep the
// default "." so that a fraction can still be read and written unambiguously.
inline char DecimalSeparator() { return RegionalFormats.DecimalSeparatorChar.value_or('.'); }

}  // namespace quendra::detail
