#include "locale_rows.h"

namespace quendra_convert_test {

std::string Regional(const std::string& glibc, const std::string&) { return glibc; }

// Each child gets the locale its environment names.
bool RunsHere(const std::string&) { return true; }

}  // namespace quendra_convert_test
