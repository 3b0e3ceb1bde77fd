// Texts of a locale category in UTF-8, whatever character set the category
// uses.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace quendra {

// Texts of a locale category come in that category's character set; ours are
// UTF-8. ASCII text is the same in every set glibc supports, so only other
// text goes through iconv.
class Utf8Converter {
  public:
    explicit Utf8Converter(const char* codeset);
    ~Utf8Converter();
    Utf8Converter(const Utf8Converter&) = delete;
    Utf8Converter& operator=(const Utf8Converter&) = delete;

    // None for a null text and for one that does not convert.
    std::optional<std::string> operator()(const char* text) const;

  private:
    std::optional<std::string> Convert(std::string_view text) const;

    bool utf8_ = false;
    iconv_t descriptor_;
};

}  // namespace quendra
