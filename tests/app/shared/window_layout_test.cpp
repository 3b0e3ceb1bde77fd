// The description of the window: the rules its table must keep, checked on
// the table as a whole (places, tab order, names), and its scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "window_layout.h"

namespace quendra_window {
namespace {

using enum TControl;
using K = TControlKind;

// A set drops duplicates, so equal sizes prove that no name and no id occurs twice. The count of
// 44 has to change along with the table.
TEST(WindowLayout, EveryControlHasOneRowUnderItsOwnName) {
    std::set<std::string_view> names;
    std::set<TControl> ids;
    for (const TControlInfo& info : Controls()) {
        names.insert(info.Name);
        ids.insert(info.Id);
        // Compares addresses, not contents: Control must return the table's own row for the id,
        // which also fails if an earlier row has the same id.
        EXPECT_EQ(&Control(info.Id), &info);
    }
    EXPECT_EQ(Controls().size(), 44u);
    EXPECT_EQ(names.size(), Controls().size());
    EXPECT_EQ(ids.size(), Controls().size());
    EXPECT_EQ(Control(Edit26).Name, "Edit26");
    EXPECT_EQ(Control(psvWebLabel2).Name, "psvWebLabel2");
}

TEST(WindowLayout, TabVisitsFiveStopsStartingAtQuit) {
    const std::vector<TControl> cycle = {Button1, DateTimePicker2, Button3, Edit26, Button2};
    // The whole cycle is compared, so a control that wrongly takes part in Tab fails the test just
    // as a missing one does.
    EXPECT_EQ(TabCycle(), cycle);
    EXPECT_EQ(Window().InitialFocus, cycle.front());
}

// The order has as many entries as the table and no repeats. A control inside a panel must come
// later than that panel.
TEST(WindowLayout, CreationOrderHoldsEveryControlOnceWithPanelsBeforeTheirContents) {
    const std::vector<TControl> order = CreationOrder();
    EXPECT_EQ(order.size(), Controls().size());
    EXPECT_EQ(std::set<TControl>(order.begin(), order.end()).size(), order.size());
    auto position = [&order](TControl id) { return std::ranges::find(order, id) - order.begin(); };
    for (const TControlInfo& info : Controls()) {
        // Form1 is the window itself, so its direct children have no panel to wait for.
        if (info.Parent == Form1) continue;
        EXPECT_LT(position(info.Parent), position(info.Id)) << info.Name;
    }
    // A field clicked into continues Tab from its own place in the order.
    EXPECT_LT(position(Edit12), position(DateTimePicker2));
    EXPECT_LT(position(Edit25), position(Edit26));
    EXPECT_LT(position(Button2), position(Edit30));
}

// Tab orders are numbered afresh in each parent, so the same number may occur in two panels but
// not twice in one.
TEST(WindowLayout, TabOrdersAreDistinctWithinEachParent) {
    for (TControl parent : {Form1, GroupBox2, GroupBox3}) {
        std::set<int> orders;
        int with_order = 0;
        for (const TControlInfo& info : Controls()) {
            // Controls without a tab order share the one value kNoTabOrder and would otherwise
            // count as duplicates.
            if (info.Parent != parent || info.TabOrder == kNoTabOrder) continue;
            orders.insert(info.TabOrder);
            ++with_order;
        }
        EXPECT_EQ(static_cast<int>(orders.size()), with_order);
    }
}

// Places are relative to the parent, so a control in a panel is measured against the panel's size
// and not the window's. A control may touch the right or bottom edge but not cross it.
TEST(WindowLayout, EveryControlLiesInsideItsParent) {
    for (const TControlInfo& info : Controls()) {
        const int width =
            info.Parent == Form1 ? Window().ClientWidth : Control(info.Parent).Place.Width;
        const int height =
            info.Parent == Form1 ? Window().ClientHeight : Control(info.Parent).Place.Height;
        EXPECT_GE(info.Place.Left, 0) << info.Name;
        EXPECT_GE(info.Place.Top, 0) << info.Name;
        EXPECT_LE(info.Place.Left + info.Place.Width, width) << info.Name;
        EXPECT_LE(info.Place.Top + info.Place.Height, height) << info.Name;
    }
}

TEST(WindowLayout, ResultsAreReadOnlyAndInputsEditable) {
    std::set<TControl> read_only;
    for (const TControlInfo& info : Controls())
        if (info.ReadOnly) read_only.insert(info.Id);
    const std::set<TControl> outputs = {Edit12, Edit17, Edit18, Edit19, Edit23, Edit24,
                                        Edit25, Edit27, Edit28, Edit29, Edit30};
    // Comparing the whole set catches both an output that can be typed into and an input that has
    // been locked.
    EXPECT_EQ(read_only, outputs);
}

// Each field is named like the label right above it, so that a screen reader
// says what a sighted user reads.
TEST(WindowLayout, FieldsAreNamedAfterTheLabelAboveThem) {
    // Counts the fields that reach the name check, so the test cannot pass by skipping them. There
    // are 17 edit fields, the 11 outputs and 6 inputs, and leaving out Edit30 gives 16.
    int named = 0;
    for (const TControlInfo& field : Controls()) {
        if (field.Kind != K::Edit) continue;
        const std::optional<TControl> label = CaptionLabel(field.Id);
        // Has to stop the test here, since the label is dereferenced below.
        ASSERT_TRUE(label.has_value()) << field.Name;
        if (field.Id == Edit30) continue;
        EXPECT_EQ(field.AccessibleName, Control(*label).Caption) << field.Name;
        ++named;
    }
    EXPECT_EQ(named, 16);
    // Captioned "or", which names nothing, it is named for what it holds.
    EXPECT_EQ(Control(*CaptionLabel(Edit30)).Caption, "or");
    EXPECT_EQ(Control(Edit30).AccessibleName, "Date and time");
    EXPECT_EQ(Control(DateTimePicker2).AccessibleName, "Date");
    EXPECT_FALSE(CaptionLabel(DateTimePicker2).has_value());
    EXPECT_EQ(CaptionLabel(Edit26), Label25);
    EXPECT_EQ(CaptionLabel(Edit1), Label1);
}

TEST(WindowLayout, SpinnersSitFlushRightOfTheirFields) {
    for (TControl up_down : {UpDown1, UpDown2}) {
        const TSpinnerInfo spinner = Spinner(up_down);
        const TPlace field = Control(spinner.Associate).Place;
        const TPlace place = Control(up_down).Place;
        // Left and Top can be compared directly only because both controls have the same parent,
        // which is checked below.
        EXPECT_EQ(place.Left, field.Left + field.Width);
        EXPECT_EQ(place.Top, field.Top);
        EXPECT_EQ(place.Height, field.Height);
        EXPECT_EQ(Control(spinner.Associate).Parent, Control(up_down).Parent);
        EXPECT_EQ(spinner.Min, -24);
        EXPECT_EQ(spinner.Max, 24);
        EXPECT_EQ(spinner.Increment, 1);
        EXPECT_FALSE(spinner.Wrap);
    }
    EXPECT_EQ(Spinner(UpDown1).Associate, Edit1);
    EXPECT_EQ(Spinner(UpDown2).Associate, Edit2);
    // Asking for the spinner of a control that is none throws; there is no default range to fall
    // back on.
    EXPECT_THROW(Spinner(Edit1), std::out_of_range);
}

TEST(WindowLayout, OnlyQuitHasAnAccelerator) {
    for (const TControlInfo& info : Controls()) {
        // The "&" marks the character after it as the accelerator. Comparing the two conditions
        // checks both directions: Button1 must have one and no other control may.
        const bool has_ampersand = info.Caption.find('&') != std::string_view::npos;
        EXPECT_EQ(has_ampersand, info.Id == Button1) << info.Name;
    }
    EXPECT_EQ(Control(Button1).Caption, "&Quit");
}

TEST(WindowLayout, WindowSettings) {
    EXPECT_EQ(Window().Caption, "Quendra by Tovenby");
    EXPECT_EQ(Window().ApplicationTitle, "Quendra");
    EXPECT_EQ(Window().ClientWidth, 532);
    EXPECT_EQ(Window().ClientHeight, 260);
}

// The design values belong to a text height of 13. Each value is multiplied by text_height / 13
// and rounded to the nearest whole pixel, so 13 changes nothing, 26 doubles everything, and 445 at
// 16 is 547.69, thus 548.
struct ScaleCase {
    TPlace design;
    int text_height;
    TPlace scaled;
};

// 13 is odd, so a scaled whole number never ends in exactly one half.
TEST(WindowLayout, ScalingFollowsTheTextHeightToTheNearestPixel) {
    const ScaleCase cases[] = {
        {{8, 24, 186, 21}, 13, {8, 24, 186, 21}},     {{8, 24, 186, 21}, 26, {16, 48, 372, 42}},
        {{1, 3, 5, 13}, 16, {1, 4, 6, 16}},            // 1.23, 3.69, 6.15
        {{445, 232, 75, 25}, 16, {548, 286, 92, 31}},  // 547.69, 285.54, 92.31, 30.77
        {{532, 260, 9, 1}, 19, {778, 380, 13, 1}},     // 777.54, 380, 13.15, 1.46
    };
    for (const auto& c : cases) {
        // The four values are rounded one by one, so edges that meet in the design can end up a
        // pixel apart. At 16, a left of 3 and a width of 3 each become 4, together 8, while a left
        // of 6 becomes 7.
        const TPlace got = Scaled(c.design, c.text_height);
        EXPECT_EQ(got.Left, c.scaled.Left) << c.text_height;
        EXPECT_EQ(got.Top, c.scaled.Top) << c.text_height;
        EXPECT_EQ(got.Width, c.scaled.Width) << c.text_height;
        EXPECT_EQ(got.Height, c.scaled.Height) << c.text_height;
    }
}

}  // namespace
}  // namespace quendra_window
