/*
 * Builds the main window out of native controls and turns Windows messages into calls of the
 * shared handlers, which work back on the window through the TWindowView methods. Create runs the
 * building steps in a fixed order, since each one uses handles or sizes the step before left in
 * the object. After that, messages enter through WindowProc, which finds the object behind the
 * window handle, and HandleMessage shares them out to the On... methods. The map from control to
 * handle serves nearly every method. The picker's date with its time of day is kept beside the
 * native control, in held_date_, and both SetDate and a pick by the user update it.
 */
#include "form1.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "float_settings.h"
#include "handlers.h"
#include "held_date.h"
#include "links.h"
#include "quendra/exceptions.h"
#include "quendra/wide_text.h"
#include "shell.h"
#include "web_label.h"
#include "window_layout.h"

namespace quendra_windows {

using quendra::Narrow;
using quendra::Widen;

namespace {

using quendra_window::TControl;
using quendra_window::TControlKind;

constexpr wchar_t kWindowClass[] = L"QuendraForm1";
// There is no sizing border and no maximize box, so the user cannot resize the window and places
// computed once at creation stay right.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Control ids start above IDOK (1) and IDCANCEL (2), which Enter and Esc send.
constexpr int kFirstControlId = 100;

// The hidden labels that name fields share one id, outside the controls'.
constexpr int kNameLabelId = kFirstControlId - 1;

// The id follows from the position in TControl: GroupBox2, the first, gets 100 and Button3, the
// ninth, gets 108. OnCommand compares against the same function, so reordering the enumeration
// keeps both sides in step.
int ControlId(TControl id) { return kFirstControlId + static_cast<int>(id); }

const quendra_window::TControlInfo& Info(TControl id) { return quendra_window::Control(id); }

// Reads the thread's last error itself, so call it straight after the failed call, before another
// API call can replace the code.
[[noreturn]] void RaiseCreateFailure(std::string_view what) {
    throw quendra::Exception("CreateWindowEx \"" + std::string(what) +
                             "\" Failed with Error: " + std::to_string(GetLastError()));
}

// The class of the native control and its styles for each kind.
struct TNativeKind {
    const wchar_t* ClassName;
    DWORD Style;
    DWORD ExStyle;
};

// SS_NOPREFIX shows an ampersand in a label as it is, while push buttons go without it so that
// "&Quit" gets its access key. SS_NOTIFY makes a link's static control receive the mouse, which it
// otherwise lets through to the window behind. UDS_SETBUDDYINT has a spinner write its position
// into its edit field, and UDS_NOTHOUSANDS keeps separators out of that number.
TNativeKind NativeKind(const quendra_window::TControlInfo& info) {
    const DWORD child = WS_CHILD | WS_VISIBLE | (info.TabStop ? WS_TABSTOP : 0);
    switch (info.Kind) {
        case TControlKind::GroupBox:
            return {L"BUTTON", child | BS_GROUPBOX, 0};
        case TControlKind::Label:
            return {L"STATIC", child | SS_LEFT | SS_NOPREFIX, 0};
        case TControlKind::WebLabel:
            return {L"STATIC", child | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0};
        case TControlKind::Edit:
            return {L"EDIT", child | ES_LEFT | ES_AUTOHSCROLL | (info.ReadOnly ? ES_READONLY : 0),
                    WS_EX_CLIENTEDGE};
        case TControlKind::Button:
            return {L"BUTTON", child | BS_PUSHBUTTON, 0};
        case TControlKind::UpDown:
            return {UPDOWN_CLASSW, child | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
        case TControlKind::DatePicker:
            return {DATETIMEPICK_CLASSW, child | DTS_SHORTDATEFORMAT, 0};
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return {L"STATIC", child, 0};
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    // LR_SHARED leaves the icons to the system, so nothing here destroys them.
    window_class.hIcon = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = kWindowClass;
    // A class registered earlier in the same process is accepted, so a second window can be
    // created.
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        RaiseCreateFailure("RegisterClassEx");
}

// The negative height asks for a character height without internal leading. MulDiv rounds to
// nearest: 96 dpi gives -11, and 144 dpi gives 16.5, hence -17. The caller owns the font and must
// delete it.
HFONT NewFont(const wchar_t* face, int dpi, bool underline) {
    return CreateFontW(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

// Labels size themselves to their caption in their font.
SIZE TextSize(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    // The height comes from the font, not the text, so an empty caption still gets a full line's
    // height.
    size.cy = metrics.tmHeight;
    // The font must be out of the device context before that is released, or it could not be
    // deleted properly later.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {}

// Fonts come first because their text height scales everything else, then the window as parent of
// the controls, then the tool tips, which need the links' handles. The initial focus goes into
// saved_focus_ so that the first activation puts it there. FormCreate runs last, as it writes into
// the finished fields. If a building step raises, the unique_ptr destroys what exists so far.
std::unique_ptr<TForm1> TForm1::Create(HINSTANCE instance) {
    std::unique_ptr<TForm1> form(new TForm1(instance));
    form->CreateFonts();
    form->CreateMainWindow();
    form->CreateControls();
    form->CreateToolTips();
    form->saved_focus_ = form->ControlHandle(quendra_window::Window().InitialFocus);
    // An error here is shown, and the window is used as far as it was filled.
    HandleEvent([&form] { quendra_window::FormCreate(*form); });
    return form;
}

// The link objects go first, while their controls still exist. Destroying the window takes its
// child controls and the tool tip window it owns along, and only then are the fonts free of users.
// The null checks cover a form whose building stopped halfway.
TForm1::~TForm1() {
    web_labels_.clear();
    if (window_ != nullptr) DestroyWindow(window_);
    if (font_ != nullptr) DeleteObject(font_);
    if (link_font_ != nullptr) DeleteObject(link_font_);
}

// The layout is scaled once, by the text height of the window's font at the
// screen's density (the program declares itself aware of the system density).
void TForm1::CreateFonts() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    font_ = NewFont(L"MS Sans Serif", dpi, false);
    link_font_ = NewFont(L"Tahoma", dpi, true);
    if (font_ == nullptr || link_font_ == nullptr) RaiseCreateFailure("CreateFont");
    text_height_ = static_cast<int>(TextSize(font_, L"0").cy);
}

void TForm1::CreateMainWindow() {
    RegisterWindowClass(instance_, &WindowProc);
    const auto& window = quendra_window::Window();
    const quendra_window::TPlace client =
        quendra_window::Scaled({0, 0, window.ClientWidth, window.ClientHeight}, text_height_);
    // The layout gives the client area, so the frame and caption are added around it before the
    // window is centred. Clamping at 0 keeps the caption's top left corner on a screen smaller
    // than the window.
    RECT frame = {0, 0, client.Width, client.Height};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    const std::wstring caption = Widen(window.Caption);
    // The last argument, this, comes back in WM_NCCREATE, where WindowProc ties the object to the
    // handle.
    window_ =
        CreateWindowKeepingFloatSettings(0, kWindowClass, caption.c_str(), kWindowStyle, left, top,
                                         width, height, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) RaiseCreateFailure("Form1");
}

// Creation order is the tab order IsDialogMessage follows. Each field's
// caption is created right before it: screen readers name a field after the
// label that precedes it.
void TForm1::CreateControls() {
    for (TControl id : quendra_window::CreationOrder()) {
        const TControlKind kind = Info(id).Kind;
        // Labels wait here: one that captions a field is created with that field, and the second
        // loop creates the rest.
        if (kind == TControlKind::Label) continue;
        if (kind == TControlKind::Edit || kind == TControlKind::DatePicker) {
            const auto caption = quendra_window::CaptionLabel(id);
            if (caption) CreateControl(*caption);
            // The hidden label is created after the visible caption, so it is the one directly
            // before the field.
            if (!caption || Info(*caption).Caption != Info(id).AccessibleName) CreateNameLabel(id);
        }
        CreateControl(id);
    }
    for (TControl id : quendra_window::CreationOrder())
        if (!controls_.contains(id)) CreateControl(id);
    // Binding needs the handles of both the spinner and its edit field, so it waits until all
    // controls exist.
    BindSpinner(TControl::UpDown1);
    BindSpinner(TControl::UpDown2);
}

// Controls inside a panel are still children of the window itself, so the panel's offset is added
// here. Their WM_COMMAND messages thus reach this window, and Tab needs no nested parents. At text
// height 26 the factor is 2: Edit26 at {8, 32, 169, 21} becomes 338 by 42 pixels, placed 16 and 64
// from its panel's scaled corner.
RECT TForm1::Place(TControl id) const {
    const auto& info = Info(id);
    quendra_window::TPlace place = quendra_window::Scaled(info.Place, text_height_);
    if (info.Parent != TControl::Form1) {
        const quendra_window::TPlace panel =
            quendra_window::Scaled(Info(info.Parent).Place, text_height_);
        place.Left += panel.Left;
        place.Top += panel.Top;
    }
    return {place.Left, place.Top, place.Left + place.Width, place.Top + place.Height};
}

void TForm1::CreateControl(TControl id) {
    const auto& info = Info(id);
    const TNativeKind kind = NativeKind(info);
    const std::wstring caption = Widen(info.Caption);
    const RECT place = Place(id);
    // For a child window the menu argument carries the control id.
    HWND control = CreateWindowKeepingFloatSettings(
        kind.ExStyle, kind.ClassName, caption.c_str(), kind.Style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(id))), instance_);
    if (control == nullptr) RaiseCreateFailure(info.Name);
    controls_[id] = control;
    const bool is_link = info.Kind == TControlKind::WebLabel;
    const HFONT font = is_link ? link_font_ : font_;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A limit of 0 stands for the largest text the control can take, in place of its smaller
    // default.
    if (info.Kind == TControlKind::Edit) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    if (info.Kind == TControlKind::Label || is_link) {
        // The design size of a label is replaced by the measured one; only its position is kept.
        const SIZE size = TextSize(font, caption);
        SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    if (is_link)
        web_labels_[control] = std::make_unique<TWebLabel>(control, quendra_window::Link(id));
}

// A field whose caption is not its name (the picker has none, the whole date
// and time is captioned "or") gets a hidden label with its name right before
// it, which screen readers take as its name and nobody sees.
void TForm1::CreateNameLabel(TControl field) {
    const std::wstring name = Widen(Info(field).AccessibleName);
    const RECT place = Place(field);
    // Without WS_VISIBLE the label never shows. Its handle is not stored, because nothing
    // addresses it later, and it goes when the window is destroyed.
    HWND label = CreateWindowKeepingFloatSettings(
        0, L"STATIC", name.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, place.left, place.top,
        place.right - place.left, place.bottom - place.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNameLabelId)), instance_);
    if (label == nullptr) RaiseCreateFailure(Info(field).Name);
}

// A step of 1 however long an arrow is held: one acceleration, from the start.
void TForm1::BindSpinner(TControl up_down) {
    // The order matters: the buddy comes first so that setting the position also fills its text,
    // and the range comes before the position, which is clamped to it.
    const quendra_window::TSpinnerInfo spinner = quendra_window::Spinner(up_down);
    HWND control = ControlHandle(up_down);
    SendMessageW(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(ControlHandle(spinner.Associate)),
                 0);
    SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(spinner.Min),
                 static_cast<LPARAM>(spinner.Max));
    UDACCEL acceleration = {0, static_cast<UINT>(spinner.Increment)};
    SendMessageW(control, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&acceleration));
    SendMessageW(control, UDM_SETPOS32, 0, static_cast<LPARAM>(spinner.Position));
}

void TForm1::CreateToolTips() {
    tool_tips_ = CreateWindowKeepingFloatSettings(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_);
    if (tool_tips_ == nullptr) RaiseCreateFailure("ToolTips");
    for (const quendra_window::TLinkInfo& link : quendra_window::Links()) {
        std::wstring hint = Widen(link.Hint);
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND says that uId is a window handle, and TTF_SUBCLASS lets the tool tip watch
        // the link's mouse messages itself, so the message loop relays none.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(ControlHandle(link.Label));
        tool.lpszText = hint.data();
        SendMessageW(tool_tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    SendMessageW(tool_tips_, TTM_SETDELAYTIME, TTDT_INITIAL, quendra_window::kHintPauseMs);
    SendMessageW(tool_tips_, TTM_SETDELAYTIME, TTDT_AUTOPOP, quendra_window::kHintShowMs);
}

// Raises std::out_of_range for a control that has not been created yet.
HWND TForm1::ControlHandle(TControl control) const { return controls_.at(control); }

// Goes by the described kind, not the window class, because group boxes are of the native class
// BUTTON too.
bool TForm1::IsButton(HWND control) const {
    return std::ranges::any_of(controls_, [control](const auto& entry) {
        return entry.second == control && Info(entry.first).Kind == TControlKind::Button;
    });
}

std::string TForm1::Text(TControl edit) const {
    HWND control = ControlHandle(edit);
    // The extra character is room for the terminating zero, and the count actually copied then
    // trims the string. For "10" the buffer has 3 characters and ends with 2; an empty field gives
    // an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void TForm1::SetText(TControl edit, const std::string& text) {
    SetWindowTextW(ControlHandle(edit), Widen(text).c_str());
}

void TForm1::Focus(TControl control) {
    HWND handle = ControlHandle(control);
    // Returning early leaves the caret and selection of a field already in use as they are.
    if (GetFocus() == handle) return;
    SetFocus(handle);
    if (Info(control).Kind == TControlKind::Edit) SendMessageW(handle, EM_SETSEL, 0, -1);
}

// Answers from held_date_ without asking the control. The argument is unused, since the window has
// a single picker.
quendra::TDateTime TForm1::Date(TControl) const { return held_date_; }

// Holding 45000.25 and given 25569, the value becomes 25569.25, so the control receives that day
// at 06:00. SYSTEMTIME counts weekdays from 0 for Sunday, hence the minus 1. A split year of 0 is
// refused before the control is asked. held_date_ changes only once the control has accepted the
// date, so after an error both still agree.
void TForm1::SetDate(TControl picker, quendra::TDateTime date) {
    const quendra::TDateTime value = quendra_window::HeldDate(held_date_, date);
    const quendra::TSplitDateTime split = quendra::SplitDateTime(value);
    SYSTEMTIME shown = {split.year,   split.month,      static_cast<WORD>(split.weekday - 1),
                        split.day,    split.hour,       split.minute,
                        split.second, split.millisecond};
    if (split.year == 0 || SendMessageW(ControlHandle(picker), DTM_SETSYSTEMTIME, GDT_VALID,
                                        reinterpret_cast<LPARAM>(&shown)) == 0)
        throw quendra::EConvertError("Ungültiges Argument zum Codieren des Datums");
    held_date_ = value;
}

void TForm1::Quit() { TerminateApplication(); }

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages sent before WM_NCCREATE find no object and get the default handling. window_ is set
    // here already, because HandleMessage uses it while CreateWindowEx is still running.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<TForm1*>(create->lpCreateParams)->window_ = window;
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer was read just before, so this last message is still handled, but nothing later
    // can reach the object through the handle.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    LRESULT result = 0;
    HandleEvent([&] { result = form->HandleMessage(message, wparam, lparam); });
    return result;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Runs for every message before the switch. Its result is used after the switch, to pass
    // WM_SETTINGCHANGE on: Windows broadcasts that to top-level windows only, so the picker would
    // not get it by itself.
    const bool settings_changed = ReloadOnSettingsNotice(message);
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wparam), HIWORD(wparam));
            return 0;
        case WM_NOTIFY: {
            // Every notification structure begins with an NMHDR, so the code and sender can be
            // checked before the cast to the larger type.
            const auto* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header->code == DTN_DATETIMECHANGE &&
                header->hwndFrom == ControlHandle(TControl::DateTimePicker2)) {
                const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lparam);
                if (change->dwFlags == GDT_VALID) OnDateChanged(change->st);
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            return OnStaticColor(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
        case WM_ACTIVATE:
            OnActivate(LOWORD(wparam) != WA_INACTIVE);
            return 0;
        // The focus landing on the window itself is handed on to a control, or the keyboard would
        // act on nothing.
        case WM_SETFOCUS:
            if (saved_focus_ != nullptr) SetFocus(saved_focus_);
            return 0;
        case WM_CLOSE:  // closing the main window ends the program, always
            TerminateApplication();
            return 0;
        case WM_ENDSESSION:
            // A nonzero wparam means the session really is ending. ExitProcess ends the program at
            // once, without running the destructors of objects on the stack.
            if (wparam) ExitProcess(0);
            return 0;
    }
    // The picker shows its date in the new regional form.
    if (settings_changed && message == WM_SETTINGCHANGE)
        SendMessageW(ControlHandle(TControl::DateTimePicker2), message, wparam, lparam);
    return DefWindowProcW(window_, message, wparam, lparam);
}

void TForm1::OnCommand(WORD id, WORD code) {
    // A click on a link arrives as STN_CLICKED, which has the same value as BN_CLICKED, so it
    // passes this test and is then dropped because its id matches no button.
    if (id == IDOK || id == IDCANCEL || code != BN_CLICKED) return;
    if (id == ControlId(TControl::Button1)) quendra_window::Button1Click(*this);
    if (id == ControlId(TControl::Button2)) quendra_window::Button2Click(*this);
    if (id == ControlId(TControl::Button3)) quendra_window::Button3Click(*this);
}

// Read-only fields keep the window colour; links are drawn in their colour.
LRESULT TForm1::OnStaticColor(HDC dc, HWND control) {
    if (const auto link = web_labels_.find(control); link != web_labels_.end()) {
        SetTextColor(dc, link->second->TextColor());
        // Without the transparent mode the text would be drawn on boxes of the device context's
        // own background colour.
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    // Windows sends WM_CTLCOLORSTATIC for read-only edit fields as well as for static controls, so
    // the two are told apart here. The returned brushes belong to the system and must not be
    // deleted.
    const bool is_edit = std::ranges::any_of(controls_, [control](const auto& entry) {
        return entry.second == control && Info(entry.first).Kind == TControlKind::Edit;
    });
    if (!is_edit)
        return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
}

// Only the day is taken from the pick. Holding 45000.75 and picking day 38359 leaves 38359.75.
void TForm1::OnDateChanged(const SYSTEMTIME& picked) {
    const quendra::TDateTime day =
        quendra::CalendarToDateTime(picked.wYear, picked.wMonth, picked.wDay);
    held_date_ = quendra_window::HeldDate(held_date_, day);
}

// The focus leaves with the window (for an error box, another program) and
// comes back to the same control when the window is active again.
void TForm1::OnActivate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        // At deactivation the focus is normally still on the control, so it can be read here.
        // IsChild leaves out the window itself and foreign windows, so the last good control stays
        // remembered.
        if (focus != nullptr && IsChild(window_, focus)) saved_focus_ = focus;
        return;
    }
    if (saved_focus_ != nullptr) SetFocus(saved_focus_);
}

}  // namespace quendra_windows
