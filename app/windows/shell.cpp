#include "shell.h"

#include <windows.h>

#include <string>

#include "error_texts.h"
#include "float_settings.h"
#include "quendra/regional_formats.h"
#include "quendra/wide_text.h"
#include "window_layout.h"

namespace quendra_windows {

using quendra::Narrow;
using quendra::Widen;

namespace {

std::string ModuleName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path, length);
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring_view::npos) name.remove_prefix(slash + 1);
    return Narrow(name);
}

void ShowFallbackBox(const quendra_window::TErrorFacts& facts) {
    const std::wstring text =
        Widen(quendra_window::FallbackBoxText(facts.ClassName, ModuleName(), facts.Message));
    const std::wstring caption = Widen(quendra_window::kFallbackBoxCaption);
    MessageBoxKeepingFloatSettings(nullptr, text.c_str(), caption.c_str(),
                                   MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void TerminateApplication() { PostQuitMessage(0); }

// The box is owned by the active window, which it disables while it is up;
// that window gets its focus back when it is activated again.
void ReportUnhandledError(std::exception_ptr error) noexcept {
    if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const quendra_window::TErrorFacts facts = quendra_window::ErrorFacts(error);
    switch (facts.Show) {
        case quendra_window::TErrorShow::Nothing:
            return;
        case quendra_window::TErrorShow::ErrorBox: {
            const std::wstring text = Widen(quendra_window::ErrorBoxText(facts.Message));
            const std::wstring caption = Widen(quendra_window::Window().ApplicationTitle);
            MessageBoxKeepingFloatSettings(GetActiveWindow(), text.c_str(), caption.c_str(),
                                           MB_OK | MB_ICONERROR);
            return;
        }
        case quendra_window::TErrorShow::FallbackBox:
            ShowFallbackBox(facts);
            return;
    }
}

void ShowFallbackBox(std::exception_ptr error) noexcept {
    ShowFallbackBox(quendra_window::ErrorFacts(error));
}

// The regional source reads the user's default locale; the thread's locale
// follows it too, for the controls that format with it.
void ReloadRegionalFormats() {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    quendra::LoadRegionalFormats();
}

// The shell broadcasts "TaskbarCreated" when it starts again, after the
// user's session has changed under the program.
bool ReloadOnSettingsNotice(UINT message) {
    static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    if (message != WM_SETTINGCHANGE && message != taskbar_created) return false;
    ReloadRegionalFormats();
    return true;
}

}  // namespace quendra_windows
