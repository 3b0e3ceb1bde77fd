/*
 * Saves the x87 and SSE control words when a keeper is constructed and loads them back when it is
 * destroyed, so a window call made in between cannot leave them changed.
 */
#include "float_settings.h"

namespace quendra_windows {

TFloatSettingsKeeper::TFloatSettingsKeeper() {
    __asm__ volatile("fnstcw %0" : "=m"(x87_control_));
    __asm__ volatile("stmxcsr %0" : "=m"(sse_control_));
}

// Flags raised meanwhile are cleared with the control words loaded back.
TFloatSettingsKeeper::~TFloatSettingsKeeper() {
    // Must come before fldcw: an exception flag still set could trap once the loaded control word
    // unmasks that exception.
    __asm__ volatile("fnclex");
    __asm__ volatile("fldcw %0" : : "m"(x87_control_));
    unsigned int sse = sse_control_ & ~0x3Fu;
    __asm__ volatile("ldmxcsr %0" : : "m"(sse));
}

HWND CreateWindowKeepingFloatSettings(DWORD ex_style, const wchar_t* class_name,
                                      const wchar_t* text, DWORD style, int left, int top,
                                      int width, int height, HWND parent, HMENU menu_or_id,
                                      HINSTANCE instance, void* param) {
    // Lives until the call below has returned. Its destructor calls no Windows function, so
    // callers can still read GetLastError.
    const TFloatSettingsKeeper keeper;
    return CreateWindowExW(ex_style, class_name, text, style, left, top, width, height, parent,
                           menu_or_id, instance, param);
}

int MessageBoxKeepingFloatSettings(HWND owner, const wchar_t* text, const wchar_t* caption,
                                   UINT flags) {
    const TFloatSettingsKeeper keeper;
    return MessageBoxW(owner, text, caption, flags);
}

}  // namespace quendra_windows
