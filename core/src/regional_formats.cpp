/*
 * Defines the process-wide regional settings object, which has static storage duration.
 */
#include "quendra/regional_formats.h"

namespace quendra {

TRegionalFormats RegionalFormats;

}  // namespace quendra
