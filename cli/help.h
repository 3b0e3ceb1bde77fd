// The texts of --help and --version.
#pragma once

#include <string_view>

namespace quendra_convert {

std::string_view HelpText();
std::string_view VersionText();

}  // namespace quendra_convert
