// Byte-level facts of UTF-8 text that the pattern reader and the renderer
// share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quendra::detail {

inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0xC0; }

// Bytes of the UTF-8 character that starts at text[0] (1 for a lone byte).
inline std::size_t CharacterSize(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t expected = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t size = 1;
    while (size < expected && size < text.size() && IsContinuationByte(text[size])) ++size;
    return size;
}

inline std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

}  // namespace quendra::detail
