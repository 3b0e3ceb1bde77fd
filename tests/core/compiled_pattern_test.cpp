// The programs kept for patterns seen before give exactly the texts of a
// pattern read afresh, whatever the regional settings did in between.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "quendra/date_time.h"
#include "quendra/date_time_text.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"
#include "split_date_time_text.h"

namespace quendra {
namespace {

// Every pattern of the renderer's own tests.
const char* const kPatterns[] = {
    "",
    "''d''",
    "'/:'",
    "'Tag' d",
    "'abc",
    "'ampm d'",
    "'it\"s' d",
    "'time'",
    "'x' A",
    "<g|gg|e|eeee>",
    "AAAA",
    "AM/PM ddddd",
    "AM/PM h",
    "AMPM hh",
    "D.M.Y H:N:S",
    "H:M",
    "\"d\" d",
    "\"it's\"",
    "a",
    "aAaA",
    "aaa",
    "aaaaa",
    "ampm h",
    "box -#1",
    "box -/:#",
    "box d",
    "c",
    "ccc",
    "d",
    "d h:n:s",
    "d. 'Jänner'",
    "d. Jänner",
    "d.m.yyyy h:nn",
    "d/m/yy hh:nn",
    "dD",
    "dd",
    "dd.MM.yyyy",
    "ddd",
    "dddd",
    "ddddd",
    "dddddd",
    "d|c|ddddd|dddddd|t|tt|C",
    "d€d",
    "e",
    "ee",
    "eee",
    "eeee",
    "eee|ee|e",
    "g",
    "gg",
    "gg e",
    "gg eee",
    "ggg",
    "ggg e'年'",
    "h",
    "h 'AM/PM'",
    "h 'x",
    "h A/p",
    "h AM/PM",
    "h AMPM",
    "h Am/pM",
    "h \"a' am/pm",
    "h a AM/PM",
    "h a/p",
    "h aaa AM/PM",
    "h am/pm",
    "h ampm",
    "h ampmx",
    "h h AM/PM",
    "h m",
    "h t",
    "h'x'm",
    "h'é'm",
    "h1m",
    "h:m",
    "hM",
    "hh",
    "hh AM/PM",
    "hh.dd.mm",
    "hh:mm mm",
    "hh:mm:ss",
    "hh:mmm",
    "hh:nn",
    "hhhh",
    "hh|c|ddddd",
    "hmM",
    "hxm",
    "hém",
    "m",
    "mM",
    "mm",
    "mmm",
    "mmmm",
    "mmmmmm",
    "n",
    "nn",
    "nnn",
    "s",
    "ss",
    "sss",
    "t",
    "t m",
    "tt",
    "tt h",
    "x\"h",
    "y",
    "yy",
    "yyy",
    "yyyy",
    "yyyyyy",
    "z",
    "zz",
    "zzz",
    "zzzz",
    "年yyyy",
    // Longer than the text limit, and cut inside a character.
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'ä' dddddd",
};

const TDateTime kNaN = std::numeric_limits<double>::quiet_NaN();

// A Friday afternoon, a midnight, a morning before 1 January 0001, a
// negative value, values that cannot be split.
const TDateTime kValues[] = {38359.54663, 38359, -693594.25, -1.75, kNaN, 5e9};

// Regional settings that change what the patterns that refer to them read.
const std::vector<std::function<void(TRegionalFormats&)>> kSettings = {
    [](TRegionalFormats&) {},
    [](TRegionalFormats& f) {
        f.ShortDatePattern = "dd.MM.yyyy";
        f.LongTimePattern = "hh:mm:ss";
        f.DateSeparatorChar = '.';
        f.TimeAmText = "";
        f.TimePmText = "";
    },
    [](TRegionalFormats& f) {
        f.ShortDatePattern = "h";
        f.ShortTimePattern = "m";
        f.LongTimePattern = "h AM/PM";
        f.LongDatePattern = "d|c|ddddd|dddddd|t|tt|C";
        f.DateSeparatorChar = std::nullopt;
        f.TimeSeparatorChar = '-';
    },
    [](TRegionalFormats& f) {
        f.ShortDatePattern = "ggg ee/MM/dd";
        f.LongDatePattern = "gg eeee'年'M'月'd'日' dddd";
        f.Eras = {{1868, 9, 8, 1, 1, "明治"}, {1989, 1, 8, 1, 1, "平成"}};
        f.PrimaryLanguage = 17;
    },
};

// The text, or the kind and message of the error raised instead.
std::string Outcome(const std::function<std::string()>& render) {
    try {
        return "text: " + render();
    } catch (const Exception& error) {
        return std::string("error: ") + typeid(error).name() + " " + error.Message();
    }
}

class CompiledPatternTest : public testing::Test {
  protected:
    void SetUp() override { saved_ = RegionalFormats; }
    void TearDown() override { RegionalFormats = saved_; }

    static void Use(std::size_t settings) {
        RegionalFormats = TRegionalFormats{};
        kSettings[settings](RegionalFormats);
    }

    // The first call may read the pattern, the second finds it kept.
    static void ExpectSameTexts(const std::string& pattern) {
        for (const TDateTime value : kValues) {
            SCOPED_TRACE(testing::Message() << "pattern \"" << pattern << "\", value " << value);
            const std::string fresh =
                Outcome([&] { return detail::DateTimeToTextFirstSeen(pattern, value); });
            EXPECT_EQ(Outcome([&] { return DateTimeToText(pattern, value); }), fresh);
            EXPECT_EQ(Outcome([&] { return DateTimeToText(pattern, value); }), fresh);
        }
    }

  private:
    TRegionalFormats saved_;
};

TEST_F(CompiledPatternTest, KeptProgramsRenderAsFreshOnes) {
    for (std::size_t settings = 0; settings < kSettings.size(); ++settings) {
        SCOPED_TRACE(testing::Message() << "settings " << settings);
        Use(settings);
        for (const char* pattern : kPatterns) ExpectSameTexts(pattern);
    }
}

// Each pattern is kept under one set of settings and asked for under the
// next, so a program read under other settings would show.
TEST_F(CompiledPatternTest, KeptProgramsFollowChangedSettings) {
    for (const char* pattern : kPatterns) {
        for (std::size_t settings = 0; settings < kSettings.size(); ++settings) {
            SCOPED_TRACE(testing::Message() << "settings " << settings);
            Use(settings);
            ExpectSameTexts(pattern);
        }
    }
}

// Edits that keep the length of a regional pattern or only touch what the
// program looks up when it runs.
TEST_F(CompiledPatternTest, SeesEditsInPlace) {
    const TDateTime friday = 38359 + 47229.0 / 86400;  // 2005-01-07 13:07:09
    RegionalFormats = TRegionalFormats{};
    RegionalFormats.ShortDatePattern = "dd.mm.yyyy";
    RegionalFormats.LongTimePattern = "hh:nn:ss";
    EXPECT_EQ(DateTimeToText("", friday), "07.01.2005 13:07:09");
    RegionalFormats.ShortDatePattern.replace(0, 5, "mm.dd");
    EXPECT_EQ(DateTimeToText("", friday), "01.07.2005 13:07:09");
    RegionalFormats.TimeSeparatorChar = '.';
    EXPECT_EQ(DateTimeToText("", friday), "01.07.2005 13.07.09");
    RegionalFormats.MonthNames[0] = "Jänner";
    EXPECT_EQ(DateTimeToText("mmmm", friday), "Jänner");
    RegionalFormats.MonthNames[0] = "Januar";
    EXPECT_EQ(DateTimeToText("mmmm", friday), "Januar");
    RegionalFormats.TimePmText = "nachm.";
    EXPECT_EQ(DateTimeToText("h AMPM", friday), "1 nachm.");
    EXPECT_EQ(detail::SplitDateTimeToText("tt", SplitDateTime(friday)), "13.07.09");
}

}  // namespace
}  // namespace quendra
