/*
 * Turns texts of one character set into UTF-8 through iconv. The constructor settles once whether
 * the set is UTF-8 already or needs a descriptor; each call then copies UTF-8 and ASCII as they
 * are and sends the rest to Convert. The descriptor keeps shift state between calls, so calls on
 * one converter must not overlap.
 */
#include "iconv_text.h"

#include <algorithm>
#include <cstddef>

namespace quendra {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

Utf8Converter::Utf8Converter(const char* codeset) : descriptor_(kNoDescriptor) {
    const std::string_view name = codeset != nullptr ? codeset : "";
    utf8_ = name == "UTF-8" || name == "utf8";
    // A failed iconv_open returns -1 as well, the value of kNoDescriptor, so ASCII texts still
    // pass and others read as none.
    if (!utf8_ && !name.empty()) descriptor_ = iconv_open("UTF-8", codeset);
}

Utf8Converter::~Utf8Converter() {
    if (descriptor_ != kNoDescriptor) iconv_close(descriptor_);
}

std::optional<std::string> Utf8Converter::operator()(const char* text) const {
    if (text == nullptr) return std::nullopt;
    const std::string_view view(text);
    if (utf8_ || IsAscii(view)) return std::string(view);
    if (descriptor_ == kNoDescriptor) return std::nullopt;
    return Convert(view);
}

std::optional<std::string> Utf8Converter::Convert(std::string_view text) const {
    // Back to the initial shift state, since a text that failed halfway may have left another.
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    // A character grows to at most 4 bytes of UTF-8 (plus a reset sequence
    // of stateful sets, which never exceeds the same bound here).
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* at = out.data();
    std::size_t out_left = out.size();
    if (iconv(descriptor_, &in, &in_left, &at, &out_left) == static_cast<std::size_t>(-1) ||
        iconv(descriptor_, nullptr, nullptr, &at, &out_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // Cuts the unused tail: one byte that becomes two leaves 10 of 12 bytes, so 2 stay.
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace quendra
