// Creating a window can load DLLs and hooks that change the floating-point
// settings (Windows' own code likes 53-bit precision). Every window the program
// creates is created through these, which save the settings before and load
// them again after.
#pragma once

#include <windows.h>

namespace quendra_windows {

class TFloatSettingsKeeper {
  public:
    TFloatSettingsKeeper();
    ~TFloatSettingsKeeper();
    TFloatSettingsKeeper(const TFloatSettingsKeeper&) = delete;
    TFloatSettingsKeeper& operator=(const TFloatSettingsKeeper&) = delete;

  private:
    unsigned short x87_control_;
    unsigned int sse_control_;
};

HWND CreateWindowKeepingFloatSettings(DWORD ex_style, const wchar_t* class_name,
                                      const wchar_t* text, DWORD style, int left, int top,
                                      int width, int height, HWND parent, HMENU menu_or_id,
                                      HINSTANCE instance, void* param = nullptr);

// A message box is a window too.
int MessageBoxKeepingFloatSettings(HWND owner, const wchar_t* text, const wchar_t* caption,
                                   UINT flags);

}  // namespace quendra_windows
