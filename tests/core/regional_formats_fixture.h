// Shared by the regional-settings tests of every platform: a locale source
// answering from tables, and a fixture that keeps RegionalFormats as it was.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quendra/locale_source.h"
#include "quendra/regional_formats.h"

namespace quendra::testing_support {

// A locale source answering from tables; an item or name that is absent is
// unreadable.
class FakeSource final : public LocaleSource {
  public:
    std::map<LocaleItem, std::string> items;
    std::map<std::pair<NameList, int>, std::string> names;
    std::vector<TEra> eras;

    std::optional<std::string> Read(LocaleItem item) const override {
        const auto found = items.find(item);
        if (found == items.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> ReadName(NameList list, int entry) const override {
        const auto found = names.find({list, entry});
        if (found == names.end()) return std::nullopt;
        return found->second;
    }
    std::vector<TEra> Eras() const override { return eras; }
};

// A record unlike the defaults in every field, so that a load that leaves a
// field alone shows.
inline TRegionalFormats Scrambled() {
    TRegionalFormats formats;
    formats.ShortDatePattern = formats.LongDatePattern = "x";
    formats.ShortTimePattern = formats.LongTimePattern = "x";
    formats.DateSeparatorChar = formats.TimeSeparatorChar = formats.DecimalSeparatorChar = 'x';
    formats.TimeAmText = formats.TimePmText = "x";
    formats.MonthAbbreviations.fill("x");
    formats.MonthNames.fill("x");
    formats.DayAbbreviations.fill("x");
    formats.DayNames.fill("x");
    formats.PrimaryLanguage = 99;
    formats.SubLanguage = 9;
    formats.Eras = {TEra{}};
    return formats;
}

inline std::string Repeat(std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

inline void ExpectEra(const TEra& era, const TEra& expected) {
    SCOPED_TRACE(expected.Name);
    EXPECT_EQ(era.Name, expected.Name);
    EXPECT_EQ(era.StartYear, expected.StartYear);
    EXPECT_EQ(era.StartMonth, expected.StartMonth);
    EXPECT_EQ(era.StartDay, expected.StartDay);
    EXPECT_EQ(era.Offset, expected.Offset);
    EXPECT_EQ(era.Direction, expected.Direction);
}

inline void ExpectEras(const std::vector<TEra>& eras, const std::vector<TEra>& expected) {
    ASSERT_EQ(eras.size(), expected.size());
    for (std::size_t i = 0; i < eras.size(); ++i) ExpectEra(eras[i], expected[i]);
}

// Keeps RegionalFormats as it was before each test.
class RegionalFormatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_formats_ = RegionalFormats;
        RegionalFormats = Scrambled();
    }
    void TearDown() override { RegionalFormats = saved_formats_; }

  private:
    TRegionalFormats saved_formats_;
};

}  // namespace quendra::testing_support
