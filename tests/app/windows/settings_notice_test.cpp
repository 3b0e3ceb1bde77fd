// The notices of changed desktop settings read the regional settings again,
// with the thread's locale set back to the user's first; other messages
// leave both alone.
#include <gtest/gtest.h>

#include <windows.h>

#include "quendra/regional_formats.h"
#include "shell.h"

namespace quendra_windows {
namespace {

// A locale that is not the user's, so that setting it back shows.
LCID OtherLocale() {
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    return GetUserDefaultLCID() == german ? english : german;
}

// Regional settings no locale has, and the thread on another locale.
class SettingsNotice : public ::testing::Test {
  protected:
    void SetUp() override {
        quendra::LoadRegionalFormats();
        loaded_ = quendra::RegionalFormats;
        quendra::RegionalFormats.DecimalSeparatorChar = '#';
        quendra::RegionalFormats.ShortDatePattern = "stale";
        ASSERT_TRUE(SetThreadLocale(OtherLocale()));
    }
    void TearDown() override {
        SetThreadLocale(LOCALE_USER_DEFAULT);
        quendra::RegionalFormats = loaded_;
    }

    void ExpectReloaded() const {
        EXPECT_EQ(quendra::RegionalFormats.DecimalSeparatorChar, loaded_.DecimalSeparatorChar);
        EXPECT_EQ(quendra::RegionalFormats.ShortDatePattern, loaded_.ShortDatePattern);
        EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
    }

    quendra::TRegionalFormats loaded_;
};

TEST_F(SettingsNotice, ChangedSettingsAreReadAgain) {
    EXPECT_TRUE(ReloadOnSettingsNotice(WM_SETTINGCHANGE));
    ExpectReloaded();
}

TEST_F(SettingsNotice, OldNameOfTheSameNotice) {
    EXPECT_TRUE(ReloadOnSettingsNotice(WM_WININICHANGE));
    ExpectReloaded();
}

TEST_F(SettingsNotice, ARestartedTaskbarReadsThemAgain) {
    EXPECT_TRUE(ReloadOnSettingsNotice(RegisterWindowMessageW(L"TaskbarCreated")));
    ExpectReloaded();
}

TEST_F(SettingsNotice, OtherMessagesChangeNothing) {
    for (UINT message : {UINT{WM_TIMECHANGE}, UINT{WM_FONTCHANGE}, UINT{WM_SYSCOLORCHANGE},
                         RegisterWindowMessageW(L"QuendraSomethingElse")}) {
        EXPECT_FALSE(ReloadOnSettingsNotice(message)) << message;
        EXPECT_EQ(quendra::RegionalFormats.DecimalSeparatorChar, '#');
        EXPECT_EQ(GetThreadLocale(), OtherLocale());
    }
}

}  // namespace
}  // namespace quendra_windows
