/*
 * Maps a locale name to the decimal texts of its language identifiers. The name is cut into
 * language and territory, the language is looked up in a sorted table by binary search, and the
 * territory then matters for Chinese alone. The table is constant and its order is checked at
 * compile time.
 */
#include "locale_languages.h"

#include <algorithm>
#include <array>

namespace quendra {

namespace {

// Several codes may share an id: "bs", "hr" and "sr" all give 26, so an id does not lead back to
// one code.
struct LanguageId {
    std::string_view code;  // ISO 639 code as in locale names
    int id;                 // the desktop's primary language identifier
};

// Sorted by code for the binary search below.
constexpr std::array kLanguages = {
    LanguageId{"af", 54}, LanguageId{"ar", 1},  LanguageId{"az", 44}, LanguageId{"be", 35},
    LanguageId{"bg", 2},  LanguageId{"bn", 69}, LanguageId{"bs", 26}, LanguageId{"ca", 3},
    LanguageId{"cs", 5},  LanguageId{"cy", 82}, LanguageId{"da", 6},  LanguageId{"de", 7},
    LanguageId{"el", 8},  LanguageId{"en", 9},  LanguageId{"es", 10}, LanguageId{"et", 37},
    LanguageId{"eu", 45}, LanguageId{"fa", 41}, LanguageId{"fi", 11}, LanguageId{"fo", 56},
    LanguageId{"fr", 12}, LanguageId{"ga", 60}, LanguageId{"gl", 86}, LanguageId{"he", 13},
    LanguageId{"hi", 57}, LanguageId{"hr", 26}, LanguageId{"hu", 14}, LanguageId{"hy", 43},
    LanguageId{"id", 33}, LanguageId{"is", 15}, LanguageId{"it", 16}, LanguageId{"ja", 17},
    LanguageId{"ka", 55}, LanguageId{"kk", 63}, LanguageId{"ko", 18}, LanguageId{"lt", 39},
    LanguageId{"lv", 38}, LanguageId{"mk", 47}, LanguageId{"ms", 62}, LanguageId{"mt", 58},
    LanguageId{"nb", 20}, LanguageId{"nl", 19}, LanguageId{"nn", 20}, LanguageId{"no", 20},
    LanguageId{"pl", 21}, LanguageId{"pt", 22}, LanguageId{"rm", 23}, LanguageId{"ro", 24},
    LanguageId{"ru", 25}, LanguageId{"sk", 27}, LanguageId{"sl", 36}, LanguageId{"sq", 28},
    LanguageId{"sr", 26}, LanguageId{"sv", 29}, LanguageId{"sw", 65}, LanguageId{"ta", 73},
    LanguageId{"tg", 40}, LanguageId{"th", 30}, LanguageId{"tr", 31}, LanguageId{"uk", 34},
    LanguageId{"ur", 32}, LanguageId{"uz", 67}, LanguageId{"vi", 42}, LanguageId{"zh", 4},
};

// An entry added out of order stops the build here; otherwise the binary search could miss codes
// that are in the table.
static_assert(std::is_sorted(kLanguages.begin(), kLanguages.end(),
                             [](const LanguageId& a, const LanguageId& b) {
                                 return a.code < b.code;
                             }));

// "de_DE.UTF-8" -> "de" (language) and "DE" (territory); "sr_RS@latin" -> "sr", "RS".
std::pair<std::string_view, std::string_view> SplitLocaleName(std::string_view name) {
    // With no delimiter find_first_of gives npos and the whole name is the language: "C" -> "C".
    // Both results are views into the caller's text and last no longer than it does.
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    std::string_view territory;
    // Only "_" opens a territory, so "sr@latin" and "C.UTF-8" leave it empty.
    if (language.size() < name.size() && name[language.size()] == '_') {
        territory = name.substr(language.size() + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    return {language, territory};
}

}  // namespace

std::pair<std::optional<std::string>, std::optional<std::string>> ReadLanguage(
    std::string_view locale_name) {
    const auto [language, territory] = SplitLocaleName(locale_name);
    const auto found = std::lower_bound(
        kLanguages.begin(), kLanguages.end(), language,
        [](const LanguageId& entry, std::string_view code) { return entry.code < code; });
    // lower_bound gives the first code not less than the language, which need not be equal: "C"
    // lands on "af" because capitals sort first, and "zz" lands on the end. Both return two empty
    // optionals.
    if (found == kLanguages.end() || found->code != language) return {};
    // Chinese is Traditional (1) where the traditional script is in use and
    // Simplified (2) elsewhere; other languages take their main variant.
    const bool simplified =
        language == "zh" && territory != "TW" && territory != "HK" && territory != "MO";
    // "zh_HK.UTF-8" gives "4" and "1", a bare "zh" gives "4" and "2", and "pt_BR" gives "22" and
    // "1" just as "pt_PT" does.
    return {std::to_string(found->id), simplified ? "2" : "1"};
}

}  // namespace quendra
