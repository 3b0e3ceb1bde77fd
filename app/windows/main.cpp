// The entry point of the Windows program: start-up, the main window, the loop.
#include <windows.h>

#include <exception>
#include <memory>

#include "application.h"
#include "form1.h"
#include "shell.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    std::unique_ptr<quendra_windows::TForm1> form;
    std::exception_ptr error;
    try {
        quendra_windows::StartUp();
        form = quendra_windows::TForm1::Create(instance);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        quendra_windows::ShowFallbackBox(error);
        return 1;
    }
    quendra_windows::RunMessageLoop(*form, show);
    return 0;
}
