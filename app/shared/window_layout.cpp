/*
 * Holds the window's layout as one constant table and answers every question about it from there.
 * Parent links and tab orders in the table give each parent's sorted children; walking those depth
 * first gives the creation order, and filtering that by tab stop gives the Tab cycle. Captions are
 * not stored as links but found from the positions of labels and fields. Since nothing is changed
 * after start-up, the functions may be called in any order.
 */
#include "window_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace quendra_window {

namespace {

using enum TControl;
using K = TControlKind;

constexpr TWindowInfo kWindow = {"Quendra by Tovenby", "Quendra", 532, 260, 13, Button1};

// Name, kind, parent, caption or text at start, place, tab order, tab stop,
// read-only, accessible name. Each field is named after its caption; the
// whole date and time (captioned "or") and the picker after what they hold.
// clang-format off
constexpr auto kControls = std::to_array<TControlInfo>({
    {GroupBox2, "GroupBox2", K::GroupBox, Form1, "DateTime to Unix timestamp", {8, 8, 257, 217}, 1, false, false, ""},
    {DateTimePicker2, "DateTimePicker2", K::DatePicker, GroupBox2, "", {8, 24, 186, 21}, 1, true, false, "Date"},
    {Label11, "Label11", K::Label, GroupBox2, "Day", {10, 50, 19, 13}, kNoTabOrder, false, false, ""},
    {Label16, "Label16", K::Label, GroupBox2, "Month", {50, 50, 30, 13}, kNoTabOrder, false, false, ""},
    {Label17, "Label17", K::Label, GroupBox2, "Year", {90, 50, 22, 13}, kNoTabOrder, false, false, ""},
    {Label19, "Label19", K::Label, GroupBox2, "Hour", {130, 50, 23, 13}, kNoTabOrder, false, false, ""},
    {Label20, "Label20", K::Label, GroupBox2, "Min", {170, 50, 17, 13}, kNoTabOrder, false, false, ""},
    {Label21, "Label21", K::Label, GroupBox2, "Sec", {210, 50, 19, 13}, kNoTabOrder, false, false, ""},
    {Edit12, "Edit12", K::Edit, GroupBox2, "0", {8, 64, 40, 21}, 0, false, true, "Day"},
    {Edit17, "Edit17", K::Edit, GroupBox2, "0", {48, 64, 40, 21}, 3, false, true, "Month"},
    {Edit18, "Edit18", K::Edit, GroupBox2, "0", {88, 64, 40, 21}, 4, false, true, "Year"},
    {Edit20, "Edit20", K::Edit, GroupBox2, "0", {128, 64, 40, 21}, 6, false, false, "Hour"},
    {Edit21, "Edit21", K::Edit, GroupBox2, "0", {168, 64, 40, 21}, 7, false, false, "Min"},
    {Edit22, "Edit22", K::Edit, GroupBox2, "0", {208, 64, 40, 21}, 8, false, false, "Sec"},
    {Label1, "Label1", K::Label, GroupBox2, "Timezone", {10, 90, 46, 13}, kNoTabOrder, false, false, ""},
    {Edit1, "Edit1", K::Edit, GroupBox2, "0", {8, 104, 50, 21}, 9, false, false, "Timezone"},
    {UpDown1, "UpDown1", K::UpDown, GroupBox2, "", {58, 104, 16, 21}, 10, false, false, ""},
    {Button3, "Button3", K::Button, GroupBox2, "DateTime to Unix", {8, 136, 97, 25}, 2, true, false, ""},
    {Label18, "Label18", K::Label, GroupBox2, "Unix timestamp", {10, 170, 71, 13}, kNoTabOrder, false, false, ""},
    {Edit19, "Edit19", K::Edit, GroupBox2, "", {8, 184, 169, 21}, 5, false, true, "Unix timestamp"},

    {GroupBox3, "GroupBox3", K::GroupBox, Form1, "Unix timestamp to DateTime", {272, 8, 257, 217}, 2, false, false, ""},
    {Label25, "Label25", K::Label, GroupBox3, "Unix timestamp", {10, 18, 71, 13}, kNoTabOrder, false, false, ""},
    {Edit26, "Edit26", K::Edit, GroupBox3, "", {8, 32, 169, 21}, 3, true, false, "Unix timestamp"},
    {Label2, "Label2", K::Label, GroupBox3, "Timezone", {10, 58, 46, 13}, kNoTabOrder, false, false, ""},
    {Edit2, "Edit2", K::Edit, GroupBox3, "0", {8, 72, 50, 21}, 9, false, false, "Timezone"},
    {UpDown2, "UpDown2", K::UpDown, GroupBox3, "", {58, 72, 15, 21}, 10, false, false, ""},
    {Button2, "Button2", K::Button, GroupBox3, "Unix to DateTime", {8, 99, 97, 25}, 4, true, false, ""},
    {Label22, "Label22", K::Label, GroupBox3, "Day", {10, 130, 19, 13}, kNoTabOrder, false, false, ""},
    {Label23, "Label23", K::Label, GroupBox3, "Month", {50, 130, 30, 13}, kNoTabOrder, false, false, ""},
    {Label24, "Label24", K::Label, GroupBox3, "Year", {90, 130, 22, 13}, kNoTabOrder, false, false, ""},
    {Label26, "Label26", K::Label, GroupBox3, "Hour", {130, 130, 23, 13}, kNoTabOrder, false, false, ""},
    {Label27, "Label27", K::Label, GroupBox3, "Min", {170, 130, 17, 13}, kNoTabOrder, false, false, ""},
    {Label28, "Label28", K::Label, GroupBox3, "Sec", {210, 130, 19, 13}, kNoTabOrder, false, false, ""},
    {Edit23, "Edit23", K::Edit, GroupBox3, "0", {8, 144, 40, 21}, 0, false, true, "Day"},
    {Edit24, "Edit24", K::Edit, GroupBox3, "0", {48, 144, 40, 21}, 1, false, true, "Month"},
    {Edit25, "Edit25", K::Edit, GroupBox3, "0", {88, 144, 40, 21}, 2, false, true, "Year"},
    {Edit27, "Edit27", K::Edit, GroupBox3, "0", {128, 144, 40, 21}, 5, false, true, "Hour"},
    {Edit28, "Edit28", K::Edit, GroupBox3, "0", {168, 144, 40, 21}, 6, false, true, "Min"},
    {Edit29, "Edit29", K::Edit, GroupBox3, "0", {208, 144, 40, 21}, 7, false, true, "Sec"},
    {Label29, "Label29", K::Label, GroupBox3, "or", {10, 170, 9, 13}, kNoTabOrder, false, false, ""},
    {Edit30, "Edit30", K::Edit, GroupBox3, "0", {8, 184, 241, 21}, 8, false, true, "Date and time"},

    {psvWebLabel1, "psvWebLabel1", K::WebLabel, Form1, "Product homepage", {8, 235, 90, 13}, kNoTabOrder, false, false, ""},
    {psvWebLabel2, "psvWebLabel2", K::WebLabel, Form1, "Email to author", {136, 235, 72, 13}, kNoTabOrder, false, false, ""},
    {Button1, "Button1", K::Button, Form1, "&Quit", {445, 232, 75, 25}, 0, true, false, ""},
});
// clang-format on

// Tab order first; controls without one keep their reading order after.
bool BeforeInTabOrder(const TControlInfo& a, const TControlInfo& b) {
    // The last line yields false in both directions for two controls without a tab order, so they
    // count as equal and a stable sort leaves them in table order. Without the test on a_has !=
    // b_has, kNoTabOrder (-1) would sort such controls first.
    const bool a_has = a.TabOrder != kNoTabOrder;
    const bool b_has = b.TabOrder != kNoTabOrder;
    if (a_has != b_has) return a_has;
    return a_has && a.TabOrder < b.TabOrder;
}

// Each control is listed before its own children. Form1 starts with Button1 (0), then GroupBox2
// (1) followed by its children from Edit12 on, then GroupBox3 (2) with its own, and last the two
// links. A control without children ends the recursion, so the parents in the table must never
// form a circle.
void AppendDepthFirst(TControl parent, std::vector<TControl>& order) {
    for (TControl child : ChildrenInTabOrder(parent)) {
        order.push_back(child);
        AppendDepthFirst(child, order);
    }
}

}  // namespace

const TWindowInfo& Window() { return kWindow; }

std::span<const TControlInfo> Controls() { return kControls; }

const TControlInfo& Control(TControl id) {
    // Form1 has no entry in the table, so asking for it throws as well; callers that follow a
    // Parent must test for Form1 first.
    const auto found = std::ranges::find(kControls, id, &TControlInfo::Id);
    if (found == kControls.end()) throw std::out_of_range("not a control of the window");
    return *found;
}

std::vector<TControl> ChildrenInTabOrder(TControl parent) {
    std::vector<TControlInfo> children;
    std::ranges::copy_if(kControls, std::back_inserter(children),
                         [parent](const TControlInfo& info) { return info.Parent == parent; });
    // The sort has to be stable, because the order among labels and links comes from nothing but
    // their place in kControls. A parent without children gives an empty list.
    std::ranges::stable_sort(children, BeforeInTabOrder);
    std::vector<TControl> ids;
    for (const TControlInfo& info : children) ids.push_back(info.Id);
    return ids;
}

std::vector<TControl> CreationOrder() {
    std::vector<TControl> order;
    AppendDepthFirst(Form1, order);
    return order;
}

std::vector<TControl> TabCycle() {
    std::vector<TControl> cycle;
    // Group boxes and labels drop out here because their TabStop is false, as do the edit fields
    // other than Edit26.
    std::ranges::copy_if(CreationOrder(), std::back_inserter(cycle),
                         [](TControl id) { return Control(id).TabStop; });
    return cycle;
}

// A caption starts 2 pixels right of its field's edge and ends 1 pixel above.
std::optional<TControl> CaptionLabel(TControl field) {
    // Edit12 at left 8, top 64 is captioned by Label11 at left 10, top 50, height 13: 8 + 2 = 10
    // and 50 + 13 + 1 = 64. The match is exact and made in unscaled design pixels, so moving a
    // field or its label alone in the table breaks the pair. Places are relative to the parent,
    // hence the test for the same one.
    const TControlInfo& info = Control(field);
    for (const TControlInfo& label : kControls) {
        if (label.Kind != K::Label || label.Parent != info.Parent) continue;
        if (label.Place.Left == info.Place.Left + 2 &&
            label.Place.Top + label.Place.Height + 1 == info.Place.Top)
            return label.Id;
    }
    return std::nullopt;
}

TSpinnerInfo Spinner(TControl up_down) {
    // In order: the edit field that shows the value, minimum, maximum, start position, step, and
    // no wrapping at the ends.
    if (up_down == UpDown1) return {Edit1, -24, 24, 0, 1, false};
    if (up_down == UpDown2) return {Edit2, -24, 24, 0, 1, false};
    throw std::out_of_range("not a spinner of the window");
}

TPlace Scaled(TPlace place, int text_height) {
    // With a text height of 16, {8, 32, 169, 21} becomes {10, 39, 208, 26}. Each number is rounded
    // on its own, so a scaled right edge, left plus width, can differ by a pixel from the edge
    // scaled directly.
    const double scale = static_cast<double>(text_height) / kWindow.DesignTextHeight;
    auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    return {scaled(place.Left), scaled(place.Top), scaled(place.Width), scaled(place.Height)};
}

}  // namespace quendra_window
