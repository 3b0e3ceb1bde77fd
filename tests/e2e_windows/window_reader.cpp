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
//   window_reader calendar "Quendra by Tovenby" 2004-02-29 10000
//   window_reader calendar "Quendra by Tovenby" next 10000
//       -> "X Y": the middle of that day (a day of the month the date
//          picker's open calendar shows), or of its arrow to the next
//          (previous: "prev") month, in that window's client area, once the
//          calendar shows it
//   window_reader calendar-closed "Quendra by Tovenby" 10000
//       -> once the calendar is closed and the window has let go of the mouse
//
// The clipboard is read here, not through X: Wine hands it to X late or not
// at all when copies follow each other quickly.
//
// Each prints its answer in UTF-8 and exits with 0, or with 1 and the reason
// on standard error when the window does not appear within the time given.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <optional>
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

HWND FindChild(HWND parent, const std::wstring& class_name) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == class_name) return child;
        if (HWND inner = FindChild(child, class_name)) return inner;
    }
    return nullptr;
}

// The month calendar that the window's date picker has dropped down, while
// it is shown.
HWND OpenCalendar(HWND window) {
    HWND picker = FindChild(window, DATETIMEPICK_CLASSW);
    if (picker == nullptr) return nullptr;
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
    return calendar != nullptr && IsWindowVisible(calendar) ? calendar : nullptr;
}

// A hit test needs its question in the calendar's own process: the message
// carries a pointer, which Windows passes on as it is.
class TRemoteHitTest {
  public:
    explicit TRemoteHitTest(HWND calendar) : calendar_(calendar) {
        DWORD id = 0;
        GetWindowThreadProcessId(calendar, &id);
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process_ != nullptr)
            remote_ = VirtualAllocEx(process_, nullptr, sizeof(MCHITTESTINFO),
                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~TRemoteHitTest() {
        if (remote_ != nullptr) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
        if (process_ != nullptr) CloseHandle(process_);
    }
    TRemoteHitTest(const TRemoteHitTest&) = delete;
    TRemoteHitTest& operator=(const TRemoteHitTest&) = delete;

    bool Ready() const { return remote_ != nullptr; }

    // What lies at `point` of the calendar's client area.
    std::optional<MCHITTESTINFO> At(POINT point) {
        MCHITTESTINFO hit = {};
        hit.cbSize = sizeof(hit);
        hit.pt = point;
        if (!WriteProcessMemory(process_, remote_, &hit, sizeof(hit), nullptr)) return {};
        SendMessageW(calendar_, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(remote_));
        if (!ReadProcessMemory(process_, remote_, &hit, sizeof(hit), nullptr)) return {};
        return hit;
    }

  private:
    HWND calendar_;
    HANDLE process_ = nullptr;
    void* remote_ = nullptr;
};

// What is looked for: a title arrow (`hit` alone), or a day of the shown
// month (`hit` MCHT_CALENDARDATE and that date).
struct TCalendarPart {
    UINT Hit = 0;
    SYSTEMTIME Date = {};
};

std::optional<TCalendarPart> ParsePart(const std::wstring& text) {
    if (text == L"next") return TCalendarPart{MCHT_TITLEBTNNEXT};
    if (text == L"prev") return TCalendarPart{MCHT_TITLEBTNPREV};
    int year = 0, month = 0, day = 0;
    if (swscanf(text.c_str(), L"%d-%d-%d", &year, &month, &day) != 3) return {};
    TCalendarPart part{MCHT_CALENDARDATE};
    part.Date.wYear = static_cast<WORD>(year);
    part.Date.wMonth = static_cast<WORD>(month);
    part.Date.wDay = static_cast<WORD>(day);
    return part;
}

bool Matches(const MCHITTESTINFO& hit, const TCalendarPart& part) {
    if (hit.uHit != part.Hit) return false;
    if (part.Hit != MCHT_CALENDARDATE) return true;
    return hit.st.wYear == part.Date.wYear && hit.st.wMonth == part.Date.wMonth &&
           hit.st.wDay == part.Date.wDay;
}

// Probes the calendar's client area every two pixels and takes the middle
// of the points where the part lies, so no guess of the calendar's layout is
// needed.
std::optional<POINT> FindPart(HWND calendar, const TCalendarPart& part) {
    TRemoteHitTest test(calendar);
    if (!test.Ready()) return {};
    RECT client = {};
    GetClientRect(calendar, &client);
    RECT found = {client.right, client.bottom, -1, -1};
    for (LONG y = 0; y < client.bottom; y += 2) {
        for (LONG x = 0; x < client.right; x += 2) {
            const std::optional<MCHITTESTINFO> hit = test.At({x, y});
            if (!hit) return {};
            if (!Matches(*hit, part)) continue;
            found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                     std::max(found.bottom, y)};
        }
    }
    if (found.right < 0) return {};
    return POINT{(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

int FindInCalendar(const std::wstring& title, const std::wstring& what, DWORD timeout_ms) {
    const std::optional<TCalendarPart> part = ParsePart(what);
    if (!part) return Fail("not a calendar part: next, prev or YYYY-MM-DD");
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return Fail("no such window");
    POINT point = {};
    const HWND calendar = PollFor(timeout_ms, [&]() -> HWND {
        HWND open = OpenCalendar(window);
        if (open == nullptr) return nullptr;
        const std::optional<POINT> found = FindPart(open, *part);
        if (!found) return nullptr;
        point = *found;
        return open;
    });
    if (calendar == nullptr) return Fail("the calendar did not show it");
    ClientToScreen(calendar, &point);
    ScreenToClient(window, &point);
    return Answer(std::to_wstring(point.x) + L" " + std::to_wstring(point.y));
}

// The calendar holds the mouse from the press on a day until the release
// after it; only then is a click elsewhere a click of its own.
int WaitForClosedCalendar(const std::wstring& title, DWORD timeout_ms) {
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window == nullptr) return Fail("no such window");
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const HWND closed = PollFor(timeout_ms, [&]() -> HWND {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (!GetGUIThreadInfo(thread, &info)) return nullptr;
        return OpenCalendar(window) == nullptr && info.hwndCapture == nullptr ? window : nullptr;
    });
    return closed != nullptr ? 0 : Fail("the calendar stayed open or kept the mouse");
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
    if (args.size() == 4 && args[0] == L"calendar")
        return FindInCalendar(args[1], args[2],
                              static_cast<DWORD>(std::wcstoul(args[3].c_str(), nullptr, 10)));
    if (args.size() == 3 && args[0] == L"calendar-closed")
        return WaitForClosedCalendar(
            args[1], static_cast<DWORD>(std::wcstoul(args[2].c_str(), nullptr, 10)));
    return Fail(
        "usage: window_reader box TITLE MS | tip MS | name TITLE X Y |"
        " end-session TITLE | empty-clipboard | clipboard MS |"
        " calendar TITLE next|prev|YYYY-MM-DD MS | calendar-closed TITLE MS");
}
