// The user's regional text settings.
//
// One record for the whole process. LoadRegionalFormats fills it from the
// user's default locale; every other function only reads it, taking the value
// in force at the moment of the call. Until it is first loaded, and for every
// item the locale cannot give, the record holds the defaults below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendra {

// One era of an alternative calendar (from the locale), for the "g" and "e"
// pattern tokens. Dates from Start on, up to the start of the next era, lie in
// it; its year number on Start is Offset, counting up (Direction +1) or down
// (Direction -1) with each calendar year.
struct TEra {
    std::int32_t StartYear = 1;
    std::int32_t StartMonth = 1;
    std::int32_t StartDay = 1;
    std::int32_t Offset = 1;
    std::int32_t Direction = 1;
    std::string Name;
};

struct TRegionalFormats {
    std::string ShortDatePattern = "m/d/yy";
    std::string LongDatePattern = "mmmm d, yyyy";
    std::string ShortTimePattern = "h:mm AMPM";
    std::string LongTimePattern = "h:mm:ss AMPM";
    std::optional<char> DateSeparatorChar = '/';
    std::optional<char> TimeSeparatorChar = ':';
    std::optional<char> DecimalSeparatorChar = '.';
    std::string TimeAmText = "am";
    std::string TimePmText = "pm";
    std::array<std::string, 12> MonthAbbreviations = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    std::array<std::string, 12> MonthNames = {"Januar",    "Februar", "März",     "April",
                                              "Mai",       "Juni",    "Juli",     "August",
                                              "September", "Oktober", "November", "Dezember"};
    std::array<std::string, 7> DayAbbreviations = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    std::array<std::string, 7> DayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"};
    // Primary language of the locale (9 English, 7 German, 4 Chinese, 17
    // Japanese, 18 Korean, ...) and, for Chinese, its sub-language (1 is
    // Traditional Chinese); they shape the era tokens.
    std::uint16_t PrimaryLanguage = 9;
    std::uint16_t SubLanguage = 1;
    // Eras of the alternative calendar, oldest first; empty when the locale
    // has none, and the era tokens then render nothing.
    std::vector<TEra> Eras;
};

extern TRegionalFormats RegionalFormats;

class LocaleSource;

// Fills RegionalFormats from `source`. Never fails: each item that is
// unreadable, too long (256 bytes or more) or malformed takes its default on
// its own. The record is replaced as a whole at the end.
void LoadRegionalFormats(const LocaleSource& source);

// The same from the user's default locale.
void LoadRegionalFormats();

}  // namespace quendra
