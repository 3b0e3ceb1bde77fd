/*
 * Picks the second of two regional texts and admits only rows whose locale equals LC_ALL.
 */
#include <cstdlib>

#include "locale_rows.h"

namespace quendra_convert_test {

std::string Regional(const std::string&, const std::string& wine) { return wine; }

// An unset LC_ALL admits no row, not even one with an empty locale name.
bool RunsHere(const std::string& lc_all) {
    const char* own = std::getenv("LC_ALL");
    return own != nullptr && lc_all == own;
}

}  // namespace quendra_convert_test
