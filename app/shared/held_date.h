// The value a date picker holds after a date is set or picked: the date is
// shown, the time of day held before is kept.
#pragma once

#include "quendra/date_time.h"

namespace quendra_window {

// The value a picker holds after being set to `date` while holding `held`:
// the whole days of `date` with the time of day of `held`, added on the side
// of zero the new day lies.
//   HeldDate(45000.25, 25569)   -> 25569.25
//   HeldDate(45000.25, -5.9)    -> -5.25
//   HeldDate(-1.75, 25569.9)    -> 25569.75
quendra::TDateTime HeldDate(quendra::TDateTime held, quendra::TDateTime date);

}  // namespace quendra_window
