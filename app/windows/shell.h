// The end of the run and the one place where errors are shown.
//
// An error escaping the handling of a message goes to ReportUnhandledError:
//   EAbort             -> nothing is shown
//   EConvertError("'' ist kein gültiger Gleitkommawert")
//                      -> box "Quendra", error icon, OK:
//                         "'' ist kein gültiger Gleitkommawert."
//   std::runtime_error -> box "Anwendungsfehler", task-modal:
//                         "Exception std::runtime_error in Modul quendra.exe bei 00000000.\r\n\r\n"
#pragma once

#include <windows.h>

#include <exception>
#include <utility>

#include "handle_event.h"

namespace quendra_windows {

// Posts the quit message and returns at once; the loop ends with exit code 0
// after the messages queued before it.
void TerminateApplication();

// Shows an error that escaped the handling of a message; returns once the box
// is answered. Call it outside the catch block: the box runs a modal loop.
void ReportUnhandledError(std::exception_ptr error) noexcept;

// The box for an error that escapes start-up or is none of our kinds.
void ShowFallbackBox(std::exception_ptr error) noexcept;

// Runs `handler` as the handling of one message: an error escaping it is
// reported, and never unwinds through the system's code that called us.
template <class Handler>
void HandleEvent(Handler&& handler) noexcept {
    quendra_window::HandleEvent(std::forward<Handler>(handler), &ReportUnhandledError);
}

// Re-reads the regional settings after the desktop announced a change.
void ReloadRegionalFormats();

// Whether `message` announces changed desktop settings: WM_SETTINGCHANGE
// (which is WM_WININICHANGE) or the registered message "TaskbarCreated". The
// regional settings are read again for each of them.
bool ReloadOnSettingsNotice(UINT message);

}  // namespace quendra_windows
