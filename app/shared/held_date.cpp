#include <cmath>

#include "held_date.h"

namespace quendra_window {

// A negative value counts days backwards with the time of day as the
// magnitude of its fraction, so the time goes on the side of zero the day is.
quendra::TDateTime HeldDate(quendra::TDateTime held, quendra::TDateTime date) {
    const double whole_days = std::trunc(date);
    const double time_of_day = std::fabs(held - std::trunc(held));
    return whole_days >= 0 ? whole_days + time_of_day : whole_days - time_of_day;
}

}  // namespace quendra_window
