// The main window on the Windows API: every control of the shared description
// as the matching native control, scaled once by the window font's text
// height at the screen's density, and the handlers bound to its buttons.
//
// Tab order is creation order, so Tab cycles through Button1,
// DateTimePicker2, Button3, Edit26, Button2 (IsDialogMessage in the loop).
// No control has the id IDOK or IDCANCEL, and the window ignores both
// commands: Enter in a field and Esc run nothing.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "quendra/date_time.h"
#include "window_view.h"

namespace quendra_windows {

class TWebLabel;

class TForm1 final : public quendra_window::TWindowView {
  public:
    // Builds the window and its controls, then runs FormCreate; an error from
    // FormCreate is reported and the window is built all the same. An error
    // building the window itself is raised.
    static std::unique_ptr<TForm1> Create(HINSTANCE instance);
    ~TForm1() override;

    HWND Handle() const { return window_; }
    HWND ControlHandle(quendra_window::TControl control) const;
    // Whether `control` is one of the window's push buttons.
    bool IsButton(HWND control) const;

    std::string Text(quendra_window::TControl edit) const override;
    void SetText(quendra_window::TControl edit, const std::string& text) override;
    void Focus(quendra_window::TControl control) override;
    quendra::TDateTime Date(quendra_window::TControl picker) const override;
    void SetDate(quendra_window::TControl picker, quendra::TDateTime date) override;
    void Quit() override;

  private:
    explicit TForm1(HINSTANCE instance);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

    void CreateFonts();
    void CreateMainWindow();
    void CreateControls();
    void CreateControl(quendra_window::TControl id);
    void CreateNameLabel(quendra_window::TControl field);
    void BindSpinner(quendra_window::TControl up_down);
    void CreateToolTips();
    RECT Place(quendra_window::TControl id) const;

    void OnCommand(WORD id, WORD code);
    LRESULT OnStaticColor(HDC dc, HWND control);
    void OnDateChanged(const SYSTEMTIME& picked);
    void OnActivate(bool active);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND tool_tips_ = nullptr;
    HFONT font_ = nullptr;
    HFONT link_font_ = nullptr;
    int text_height_ = 13;
    std::map<quendra_window::TControl, HWND> controls_;
    std::map<HWND, std::unique_ptr<TWebLabel>> web_labels_;
    // The picker's held value: the date shown with a time of day of its own.
    quendra::TDateTime held_date_ = 0;
    // The control that had the focus when the window was last deactivated.
    HWND saved_focus_ = nullptr;
};

}  // namespace quendra_windows
