// The main window described once, for every front end: its settings, each
// control's kind, caption, place and size at the design font, tab order, tab
// stop, read-only state and accessible name, and the tab cycle that follows.
//
// Places and sizes are pixels for a font whose text height is 13 (96 dpi);
// a front end scales them all by its font's real text height over 13. A
// control's place is measured from its parent: the window's client area, or
// its panel.
//
//   Control(TControl::Edit26) -> {"Edit26", Edit, parent GroupBox3, "",
//                                 {8, 32, 169, 21}, tab order 3, tab stop,
//                                 editable, accessible name "Unix timestamp"}
//   TabCycle() -> Button1, DateTimePicker2, Button3, Edit26, Button2
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quendra_window {

// The window's controls, in the order the window declares them.
enum class TControl {
    GroupBox2,
    Label11,
    Label16,
    Label17,
    Label18,
    Label19,
    Label20,
    Label21,
    Button3,
    DateTimePicker2,
    Edit12,
    Edit17,
    Edit18,
    Edit19,
    Edit20,
    Edit21,
    Edit22,
    GroupBox3,
    Label22,
    Label23,
    Label24,
    Label25,
    Label26,
    Label27,
    Label28,
    Label29,
    Edit23,
    Edit24,
    Edit25,
    Edit26,
    Edit27,
    Edit28,
    Edit29,
    Button2,
    Edit30,
    Button1,
    Edit1,
    UpDown1,
    Label1,
    psvWebLabel1,
    psvWebLabel2,
    Edit2,
    UpDown2,
    Label2,
    Form1,  // the window itself, as the parent of the top-level controls
};

enum class TControlKind { GroupBox, Label, Edit, Button, UpDown, DatePicker, WebLabel };

struct TPlace {
    int Left, Top, Width, Height;
};

inline constexpr int kNoTabOrder = -1;

struct TControlInfo {
    TControl Id;
    std::string_view Name;
    TControlKind Kind;
    TControl Parent;
    // The caption of a panel, label, button or link; the text at start of an
    // edit field (the picker's date and the current time come from FormCreate).
    std::string_view Caption;
    TPlace Place;
    int TabOrder;  // among the controls of the same parent; kNoTabOrder for labels
    bool TabStop;
    bool ReadOnly;
    // What a screen reader calls the control; empty for labels and links,
    // whose caption is their name.
    std::string_view AccessibleName;
};

struct TWindowInfo {
    std::string_view Caption;           // of the main window
    std::string_view ApplicationTitle;  // of the task-bar entry and every error box
    int ClientWidth, ClientHeight;
    int DesignTextHeight;  // the text height all places are given for
    TControl InitialFocus;
};

const TWindowInfo& Window();

// Every control, panel by panel in reading order, then the bottom row.
std::span<const TControlInfo> Controls();

const TControlInfo& Control(TControl id);

// The controls of `parent` in their tab order; labels and links, which have
// none, come after the others in reading order.
std::vector<TControl> ChildrenInTabOrder(TControl parent);

// Every control, depth first through the window's tab order: the order in
// which a front end whose tab order is the creation order creates them.
std::vector<TControl> CreationOrder();

// The controls Tab visits, in order; Shift+Tab walks it backwards, and both
// wrap around.
std::vector<TControl> TabCycle();

// The label standing right above `field`, which captions it; none when no
// label stands there.
std::optional<TControl> CaptionLabel(TControl field);

// The spinners' settings, the same for both.
struct TSpinnerInfo {
    TControl Associate;
    int Min, Max, Position, Increment;
    bool Wrap;
};

TSpinnerInfo Spinner(TControl up_down);

// Scales a design place by `text_height` / DesignTextHeight, rounding each
// coordinate to the nearest pixel.
TPlace Scaled(TPlace place, int text_height);

}  // namespace quendra_window
