// Shared checks of the fuzz targets. A target fails by aborting, so that both
// libFuzzer and the corpus replay in the test suite report it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace quendra::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "property violated: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void Check(bool condition, const char* what, std::string_view detail = {}) {
    if (!condition) Fail(what, detail);
}

// Splits the input at NUL bytes into exactly `count` texts (missing ones empty).
inline std::vector<std::string> SplitTexts(const std::uint8_t* data, std::size_t size,
                                           std::size_t count) {
    std::vector<std::string> texts(count);
    std::size_t index = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (++index == count) break;
        } else {
            texts[index].push_back(static_cast<char>(data[i]));
        }
    }
    return texts;
}

inline bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0                 ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The message of a rejected number text names that text unchanged.
inline void CheckRejection(const std::string& message, const std::string& text,
                           std::string_view kind_suffix) {
    Check(message == "'" + text + "'" + std::string(kind_suffix), "rejection names the text",
          message);
}

}  // namespace quendra::fuzz
