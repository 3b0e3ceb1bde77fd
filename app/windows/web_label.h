// A link label: an underlined static text that opens its link through the
// shell when any mouse button goes down on it (each press of a double click
// too), shows the pointing hand and takes its hover colour under the pointer.
//
// Link "quendra.example.org" of type lnHttp runs
//   ShellExecuteW(nullptr, L"open", L"http://quendra.example.org", nullptr,
//                 nullptr, SW_SHOWNORMAL)
// and a result of 32 or less raises Exception
//   ShellExecute "quendra.example.org" Failed with Error: <result>
// which the label's message handling reports.
#pragma once

#include <windows.h>

#include "links.h"

namespace quendra_windows {

class TWebLabel {
  public:
    TWebLabel(HWND label, const quendra_window::TLinkInfo& link);
    ~TWebLabel();
    TWebLabel(const TWebLabel&) = delete;
    TWebLabel& operator=(const TWebLabel&) = delete;

    // The text colour to draw with now.
    COLORREF TextColor() const;
    void OpenLink() const;

  private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR id, DWORD_PTR self);
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void SetHovered(bool hovered);

    HWND label_;
    const quendra_window::TLinkInfo& link_;
    bool hovered_ = false;
};

}  // namespace quendra_windows
