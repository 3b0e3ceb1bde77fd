// Where the table's rows depend on the platform's locale data and on how it
// starts processes: glibc's on Linux, Wine's for the Windows build, each in a
// file of its own.
#pragma once

#include <string>

namespace quendra_convert_test {

// A text in a user's regional form, as glibc's or Wine's locale data gives it.
std::string Regional(const std::string& glibc, const std::string& wine);

// Whether the rows for the locale `lc_all` run in this test process. A
// program Wine starts takes its locale from the process that starts it,
// whatever its environment says, so there ctest runs the table once for each
// locale, with LC_ALL set.
bool RunsHere(const std::string& lc_all);

}  // namespace quendra_convert_test
