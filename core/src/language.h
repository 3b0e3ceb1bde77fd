// The desktop's language identifiers that shape the regional patterns and
// the era tokens.
#pragma once

#include <cstdint>

namespace quendra::detail {

inline constexpr std::uint16_t kLanguageChinese = 4;
inline constexpr std::uint16_t kLanguageEnglish = 9;
inline constexpr std::uint16_t kLanguageJapanese = 17;
inline constexpr std::uint16_t kLanguageKorean = 18;

inline constexpr std::uint16_t kSubLanguageTraditional = 1;   // Chinese
inline constexpr std::uint16_t kSubLanguageUnitedStates = 1;  // English

}  // namespace quendra::detail
