/*
 * Turns a static text control into a link by subclassing its window. Messages for the label reach
 * SubclassProc first, which hands them to HandleMessage inside HandleEvent, so an exception from
 * OpenLink does not unwind into the system's code. Presses end there, while mouse moves update the
 * hover state that TextColor reads and then go on to the control's own procedure.
 */
#include "web_label.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "quendra/exceptions.h"
#include "quendra/wide_text.h"
#include "shell.h"

namespace quendra_windows {

using quendra::Widen;

namespace {

constexpr UINT_PTR kSubclassId = 1;

COLORREF ColorOf(quendra_window::TRgb rgb) { return RGB(rgb.Red, rgb.Green, rgb.Blue); }

}  // namespace

TWebLabel::TWebLabel(HWND label, const quendra_window::TLinkInfo& link)
    : label_(label), link_(link) {
    // The subclass holds this object's address, so the destructor must remove it with the same
    // procedure and id; link_ is a reference and must outlive the label.
    SetWindowSubclass(label_, &SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TWebLabel::~TWebLabel() { RemoveWindowSubclass(label_, &SubclassProc, kSubclassId); }

COLORREF TWebLabel::TextColor() const {
    return ColorOf(hovered_ ? quendra_window::kLinkFocusColor : quendra_window::kLinkColor);
}

// The shell gets the whole link as the file to open, never through a
// command line, and returns before the opened program has finished.
void TWebLabel::OpenLink() const {
    const std::wstring target = Widen(quendra_window::LinkTarget(link_));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        throw quendra::Exception(
            quendra_window::LinkFailureMessage(link_.Link, static_cast<int>(result)));
}

LRESULT CALLBACK TWebLabel::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self) {
    // Stays 0 when the handler throws, since the assignment is then not reached.
    LRESULT result = 0;
    HandleEvent([&] {
        result = reinterpret_cast<TWebLabel*>(self)->HandleMessage(message, wparam, lparam);
    });
    (void)window;
    return result;
}

LRESULT TWebLabel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            OpenLink();
            return 0;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // TRUE ends the cursor handling; passed on, the message would bring back the default
            // cursor.
            return TRUE;
        case WM_MOUSEMOVE:
            SetHovered(true);
            break;
        case WM_MOUSELEAVE:
            SetHovered(false);
            break;
    }
    return DefSubclassProc(label_, message, wparam, lparam);
}

void TWebLabel::SetHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    if (hovered) {
        // A leave request is good for one WM_MOUSELEAVE, so each entry asks anew; without it the
        // hover colour would stay.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, label_, 0};
        TrackMouseEvent(&track);
    }
    InvalidateRect(label_, nullptr, TRUE);
}

}  // namespace quendra_windows
