// The window's handlers on a fake view: what each command reads and writes,
// where the focus goes, and that errors leave the handler uncaught.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "handlers.h"
#include "held_date.h"
#include "quendra/date_time.h"
#include "quendra/exceptions.h"
#include "quendra/regional_formats.h"
#include "window_layout.h"

namespace quendra_window {
namespace {

using enum TControl;

// The window as texts, a focus and a picker value; starts as laid out.
class FakeView : public TWindowView {
  public:
    FakeView() {
        // Only edit fields get an entry, filled with their caption as the starting text. Text and
        // SetText use at(), so any other control throws std::out_of_range.
        for (const TControlInfo& info : Controls())
            if (info.Kind == TControlKind::Edit) texts_[info.Id] = std::string(info.Caption);
    }

    std::string Text(TControl edit) const override { return texts_.at(edit); }
    void SetText(TControl edit, const std::string& text) override {
        texts_.at(edit) = text;  // at(): writing a control that is no edit field fails
        // Each write is logged in call order, including those a test makes itself to fill in
        // inputs. A test that checks Written must therefore clear it first or set no text.
        Written.push_back(edit);
    }
    void Focus(TControl control) override { Focused = control; }
    quendra::TDateTime Date(TControl picker) const override {
        EXPECT_EQ(picker, DateTimePicker2);
        return Held;
    }
    void SetDate(TControl picker, quendra::TDateTime date) override {
        EXPECT_EQ(picker, DateTimePicker2);
        // Goes through HeldDate, so setting a date replaces the day but keeps the time of day
        // already held.
        Held = HeldDate(Held, date);
    }
    void Quit() override { ++QuitRequests; }

    std::optional<TControl> Focused;
    std::vector<TControl> Written;
    quendra::TDateTime Held = 0;
    int QuitRequests = 0;

  private:
    std::map<TControl, std::string> texts_;
};

// German regional settings, restored after each test.
class HandlersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RegionalFormats is shared by the whole process, so all of it is saved here and put back
        // in TearDown, which runs even after a failed test.
        saved_ = quendra::RegionalFormats;
        quendra::RegionalFormats.DecimalSeparatorChar = ',';
        quendra::RegionalFormats.DateSeparatorChar = '.';
        quendra::RegionalFormats.TimeSeparatorChar = ':';
        quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
        quendra::RegionalFormats.LongTimePattern = "hh:mm:ss";
        // Gives each test a known focus, so that a handler that leaves the focus alone can be told
        // from one that moves it.
        view.Focus(Button1);
    }
    void TearDown() override { quendra::RegionalFormats = saved_; }

    FakeView view;

  private:
    quendra::TRegionalFormats saved_;
};

// 1105122190 seconds are 12790 whole days of 86400 plus 66190 seconds, which is 7 January 2005,
// 18:23:10. The offset of 1 hour in Edit2 makes it 19:23:10. The half second shows in none of the
// outputs.
TEST_F(HandlersTest, UnixToDateTimeFillsTheSevenOutputsAndFocusesTheWholeText) {
    view.SetText(Edit26, "1105122190,5");
    view.SetText(Edit2, "1");
    view.Focus(Button2);
    Button2Click(view);
    const std::map<TControl, std::string> expected = {{Edit23, "7"},
                                                      {Edit24, "1"},
                                                      {Edit25, "2005"},
                                                      {Edit27, "19"},
                                                      {Edit28, "23"},
                                                      {Edit29, "10"},
                                                      {Edit30, "07.01.2005 19:23:10"}};
    for (const auto& [edit, text] : expected) EXPECT_EQ(view.Text(edit), text);
    EXPECT_EQ(view.Focused, Edit30);
    EXPECT_EQ(view.Text(Edit19), "") << "the other panel is left alone";
}

// The reverse of the test above: 19:23:10 with an offset of 1 is 18:23:10 on the 7th, so 12790 *
// 86400 + 66190 = 1105122190. Had the held 0.75 (18:00) been counted in, the sum would be too
// large.
TEST_F(HandlersTest, DateTimeToUnixWritesThePickedDateAndTheTimestamp) {
    // 7 January 2005 with a held time of day the command must ignore.
    view.Held = quendra::CalendarToDateTime(2005, 1, 7) + 0.75;
    view.SetText(Edit20, "19");
    view.SetText(Edit21, "23");
    view.SetText(Edit22, "10");
    view.SetText(Edit1, "1");
    view.Focus(Button3);
    Button3Click(view);
    EXPECT_EQ(view.Text(Edit12), "7");
    EXPECT_EQ(view.Text(Edit17), "1");
    EXPECT_EQ(view.Text(Edit18), "2005");
    EXPECT_EQ(view.Text(Edit19), "1105122190");
    EXPECT_EQ(view.Focused, Edit19);
}

TEST_F(HandlersTest, DateTimeToUnixReadsTheDateFieldsBackAfterWritingThem) {
    // 2 January 1970 is one day after the start of Unix time, hence 86400 below. No text is set
    // beforehand, so Written holds the handler's own writes alone.
    view.Held = quendra::CalendarToDateTime(1970, 1, 2);
    Button3Click(view);  // 00:00:00 at start of the layout, offset 0
    EXPECT_EQ(view.Text(Edit19), "86400");
    const std::vector<TControl> order = {Edit12, Edit17, Edit18, Edit19};
    EXPECT_EQ(view.Written, order);
}

TEST_F(HandlersTest, AFailedUnixToDateTimeLeavesFieldsAndFocusAsTheyWere) {
    view.SetText(Edit26, "12x");
    view.Focus(Button2);
    // Drops the entry made by filling in Edit26 above; what is logged from here on comes from the
    // handler.
    view.Written.clear();
    try {
        Button2Click(view);
        FAIL() << "no error";
    } catch (const quendra::EConvertError& error) {
        EXPECT_EQ(error.Message(), "'12x' ist kein gültiger Gleitkommawert");
    }
    EXPECT_TRUE(view.Written.empty());
    // Still the starting caption: the conversion fails before the first output is written.
    EXPECT_EQ(view.Text(Edit30), "0");
    EXPECT_EQ(view.Focused, Button2);
}

// The day, month and year are written before the empty hour field fails to convert, so they stay.
// The timestamp and the move of focus come after the failure and never happen. A change to the
// order of steps in Button3Click shows up here.
TEST_F(HandlersTest, AFailedDateTimeToUnixKeepsTheDateFieldsItWroteBefore) {
    view.Held = quendra::CalendarToDateTime(2005, 1, 7);
    view.SetText(Edit20, "");
    view.Focus(Button3);
    EXPECT_THROW(Button3Click(view), quendra::EConvertError);
    EXPECT_EQ(view.Text(Edit12), "7");
    EXPECT_EQ(view.Text(Edit17), "1");
    EXPECT_EQ(view.Text(Edit18), "2005");
    EXPECT_EQ(view.Text(Edit19), "");
    EXPECT_EQ(view.Focused, Button3);
}

TEST_F(HandlersTest, AnArithmeticFaultLeavesTheHandlerAsItsOwnKind) {
    // The text is a well-formed number, but far above the largest double of about 1.8e308. The
    // failure is therefore expected as an arithmetic error and not as an EConvertError.
    view.SetText(Edit26, "1e4000");
    EXPECT_THROW(Button2Click(view), quendra::EMathError);
    EXPECT_EQ(view.Focused, Button1);
}

TEST_F(HandlersTest, FormCreateShowsTodayAndTheTimeWithoutLeadingZeros) {
    // The time part is 32707 / 86400, about 0.3786 of a day. The expected hour, minute and second
    // are "9", "5" and "7", not "09", "05" and "07".
    const quendra::TDateTime now =
        quendra::CalendarToDateTime(2026, 3, 4) + (9 * 3600 + 5 * 60 + 7) / 86400.0;
    FormCreate(view, now);
    EXPECT_EQ(view.Text(Edit20), "9");
    EXPECT_EQ(view.Text(Edit21), "5");
    EXPECT_EQ(view.Text(Edit22), "7");
    // The view starts with a held value of 0, which has no time of day, so the result is exactly
    // midnight and the clock time in now is dropped.
    EXPECT_EQ(view.Held, quendra::CalendarToDateTime(2026, 3, 4));
    EXPECT_EQ(view.Focused, Button1);
    for (TControl untouched : {Edit12, Edit1, Edit2, Edit30}) EXPECT_EQ(view.Text(untouched), "0");
    EXPECT_EQ(view.Text(Edit26), "");
}

TEST_F(HandlersTest, QuitOnlyAsksTheProgramToEnd) {
    Button1Click(view);
    EXPECT_EQ(view.QuitRequests, 1);
    EXPECT_TRUE(view.Written.empty());
    EXPECT_EQ(view.Focused, Button1);
}

struct HeldDateCase {
    quendra::TDateTime held, date, expected;
};

// The new date is cut towards zero to a whole day, then the held fraction is added away from zero.
// For 45000.25 and -5.9 the day is -5 and the fraction 0.25, giving -5.25. Day 0 counts as
// positive: 0.5 held and -0.5 given yield 0.5.
TEST(HeldDate, KeepsTheTimeOfDayOnTheSideOfZeroTheNewDayLies) {
    const HeldDateCase cases[] = {
        {45000.25, 25569, 25569.25},
        {45000.25, -5.9, -5.25},
        {-1.75, 25569.9, 25569.75},
        {0.5, 3, 3.5},
        {0.5, -0.5, 0.5},
        {-2.5, -7, -7.5},
        {0, 25569.99, 25569},
        {12.0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(HeldDate(c.held, c.date), c.expected) << c.held << " " << c.date;
}

}  // namespace
}  // namespace quendra_window
