/*
 * Answers locale queries from values stored in the object, giving none for an index out of range.
 */
#include "quendra/locale_source.h"

namespace quendra {

std::optional<std::string> RecordedLocaleSource::Read(LocaleItem item) const {
    const int index = static_cast<int>(item);
    if (index < 0 || index >= kItemCount) return std::nullopt;
    return items_[index];
}

std::optional<std::string> RecordedLocaleSource::ReadName(NameList list, int entry) const {
    const int index = static_cast<int>(list);
    // Month lists hold 12 entries and the others 7, so entry 7 is August but none for days.
    const int size = list == NameList::MonthAbbreviations || list == NameList::MonthNames ? 12 : 7;
    if (index < 0 || index >= kNameListCount || entry < 0 || entry >= size) return std::nullopt;
    return names_[index][entry];
}

std::vector<TEra> RecordedLocaleSource::Eras() const { return eras_; }

}  // namespace quendra
