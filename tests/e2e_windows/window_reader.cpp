// Reads what another program's windows show, from inside the same Wine
// session, for the end-to-end tests: what an X client cannot see of a native
// window (a message box's text, a tooltip, what a screen reader is told),
// and tells a window what only Windows itself sends (the end of the session).
//
//   window_reader box Quendra 10000
//       -> the text of the message box captioned "Quendra", once one is up
//   window_reader tip 10000
//       -> the text of the first tooltip shown
//   window_reader name "Quendra by Tovenby" 30 80
//       -> the accessible name of the control at 30, 80 in that window's
//          client area
//   window_reader end-session "Quendra by Tovenby"
//       -> tells that window the session ends, as logging off does
//   window_reader empty-clipboard
//   window_reader clipboard 10000
//       -> the text on the clipboard, once there is one
//
// The clipboard is read here, not through X: Wine hands it to X late or not
// at all when copies follow each other quickly.
//
// Each prints its answer in UTF-8 and exits with 0, or with 1 and the reason
// on standard error when the window does not appear within the time given.
#include <windows.h>

#include <oleacc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "quendra/wide_text.h"

namespace {

constexpr DWORD kPollMs = 50;

void Write(DWORD handle, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(handle), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

int Answer(const std::wstring& text) {
    Write(STD_OUTPUT_HANDLE, quendra::Narrow(text));
    return 0;
}

int Fail(const std::string& reason) {
    Write(STD_ERROR_HANDLE, reason + "\n");
    return 1;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// The window text, asked for by message: a window of another program answers
// with what it holds now.
std::wstring TextOf(HWND window) {
    std::vector<wchar_t> text(65536, L'\0');
    const LRESULT length =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return std::wstring(text.data(), static_cast<std::size_t>(length));
}

// Asks `find` every few milliseconds until it answers or `timeout_ms` pass.
template <class Find>
HWND PollFor(DWORD timeout_ms, Find find) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = find()) return found;
        if (GetTickCount() - start > timeout_ms) return nullptr;
        Sleep(kPollMs);
    }
}

struct TSearch {
    std::wstring ClassName;
    std::wstring Title;  // any title when empty
    HWND Found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<TSearch*>(search_address);
    if (!IsWindowVisible(window) || ClassOf(window) != search.ClassName) return TRUE;
    if (search.Title.empty() ? TextOf(window).empty() : TextOf(window) != search.Title) return TRUE;
    search.Found = window;
    return FALSE;
}

HWND FindTopLevel(const std::wstring& class_name, const std::wstring& title) {
    TSearch search{class_name, title};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The message of a box is its one static control with a text (the icon is
// a static control without one).
BOOL CALLBACK CollectStaticText(HWND child, LPARAM text_address) {
    auto& text = *reinterpret_cast<std::wstring*>(text_address);
    if (ClassOf(child) == L"Static") text += TextOf(child);
    return TRUE;
}

int ReadBox(const std::wstring& title, DWORD timeout_ms) {
    HWND box = PollFor(timeout_ms, [&] { return FindTopLevel(L"#32770", title); });
    if (box == nullptr) return Fail("no message box appeared");
    std::wstring text;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return Answer(text);
}

// What Windows sends each program's windows when the user logs off. The
// program may end before it answers, so the answer is not waited for.
int EndSession(const std::wstring& title) {
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return Fail("no such window");
    if (!PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF))
        return Fail("the message could not be posted");
    return 0;
}

int ReadTip(DWORD timeout_ms) {
    HWND tip = PollFor(timeout_ms, [] { return FindTopLevel(L"tooltips_class32", L""); });
    if (tip == nullptr) return Fail("no tooltip appeared");
    return Answer(TextOf(tip));
}

struct THit {
    POINT Point;  // on the screen
    HWND Found = nullptr;
};

bool IsGroupBox(HWND window) {
    return ClassOf(window) == L"Button" &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The panels' frames lie over their controls and are not what a person
// points at (WindowFromPoint cannot ask another program's frame to step
// aside); hidden windows are not pointed at either.
BOOL CALLBACK MatchControlAt(HWND child, LPARAM hit_address) {
    auto& hit = *reinterpret_cast<THit*>(hit_address);
    RECT place = {};
    GetWindowRect(child, &place);
    if (!IsWindowVisible(child) || IsGroupBox(child) || !PtInRect(&place, hit.Point)) return TRUE;
    hit.Found = child;
    return FALSE;
}

int ReadName(const std::wstring& title, int x, int y) {
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return Fail("no such window");
    THit hit = {{x, y}};
    ClientToScreen(window, &hit.Point);
    EnumChildWindows(window, MatchControlAt, reinterpret_cast<LPARAM>(&hit));
    HWND control = hit.Found;
    if (control == nullptr) return Fail("no control there");
    if (FAILED(CoInitialize(nullptr))) return Fail("COM did not start");
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return Fail("the control has no accessible object");
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self, &name);
    accessible->Release();
    if (FAILED(got)) return Fail("the control has no accessible name");
    const std::wstring answer = name == nullptr ? L"" : std::wstring(name, SysStringLen(name));
    SysFreeString(name);
    return Answer(answer);
}

int EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return Fail("the clipboard is busy");
    const BOOL emptied = EmptyClipboard();
    CloseClipboard();
    return emptied ? 0 : Fail("the clipboard stayed full");
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

int ReadClipboard(DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (IsClipboardFormatAvailable(CF_UNICODETEXT)) return Answer(ClipboardText());
        if (GetTickCount() - start > timeout_ms) return Fail("nothing came onto the clipboard");
        Sleep(kPollMs);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == L"box")
        return ReadBox(args[1], static_cast<DWORD>(std::wcstoul(args[2].c_str(), nullptr, 10)));
    if (args.size() == 2 && args[0] == L"tip")
        return ReadTip(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)));
    if (args.size() == 4 && args[0] == L"name")
        return ReadName(args[1], std::stoi(args[2]), std::stoi(args[3]));
    if (args.size() == 2 && args[0] == L"end-session") return EndSession(args[1]);
    if (args.size() == 1 && args[0] == L"empty-clipboard") return EmptyTheClipboard();
    if (args.size() == 2 && args[0] == L"clipboard")
        return ReadClipboard(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)));
    return Fail(
        "usage: window_reader box TITLE MS | tip MS | name TITLE X Y |"
        " end-session TITLE | empty-clipboard | clipboard MS");
}
