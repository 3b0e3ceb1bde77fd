#include "application.h"

#include <commctrl.h>

#include "form1.h"
#include "quendra/extended.h"
#include "quendra/regional_formats.h"
#include "shell.h"

namespace quendra_windows {

namespace {

// Enter on a focused push button clicks it. Anywhere else the dialog
// handling turns Enter into the command IDOK, which the window ignores.
bool IsEnterOnButton(const TForm1& form, const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
           form.IsButton(message.hwnd);
}

}  // namespace

void StartUp() {
    quendra::LoadFloatSettings();
    ReloadRegionalFormats();
    const INITCOMMONCONTROLSEX controls = {
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
}

// IsDialogMessage gives the window Tab and Shift+Tab through the tab stops,
// Alt+Q (and Q on a button) for "&Quit", and Space on a focused button.
void RunMessageLoop(TForm1& form, int show) {
    ShowWindow(form.Handle(), show);
    UpdateWindow(form.Handle());
    MSG message = {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsEnterOnButton(form, message)) {
            SendMessageW(message.hwnd, BM_CLICK, 0, 0);
            continue;
        }
        if (IsDialogMessageW(form.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace quendra_windows
