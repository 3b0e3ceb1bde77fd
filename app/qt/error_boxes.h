// The one place where errors are shown.
//
// An error that escapes the handling of any event is passed to
// ReportUnhandledError and the loop goes on:
//
//   EAbort             -> nothing is shown
//   EConvertError("'' ist kein gültiger Gleitkommawert")
//                      -> box "Quendra": "'' ist kein gültiger Gleitkommawert."
//   std::runtime_error -> box "Anwendungsfehler":
//                         "Exception std::runtime_error in Modul quendra bei 00000000.\r\n\r\n"
//
// The texts follow the rules of error_texts.h.
#pragma once

#include <QMessageBox>
#include <exception>
#include <functional>
#include <utility>

#include "handle_event.h"

// Shows an error that escaped the handling of an event. Call it with the
// caught exception; it returns once the user has answered the box.
void ReportUnhandledError(std::exception_ptr error) noexcept;

// Shows the "Anwendungsfehler" box for an error that escaped start-up, with
// its message.
void ShowStartUpErrorBox(std::exception_ptr error) noexcept;

// Runs `handler` as the handling of one event: an error escaping it goes to
// ReportUnhandledError. Used where a handler is called from inside the
// toolkit (a signal), so that the error need not unwind through toolkit code.
template <class Handler>
void HandleEvent(Handler&& handler) noexcept {
    quendra_window::HandleEvent(std::forward<Handler>(handler), &ReportUnhandledError);
}

// Every message box of the program is shown through the runner: by default it
// runs the box's modal loop (QMessageBox::exec). Tests install one that
// inspects the box instead; an empty runner restores the default.
using TMessageBoxRunner = std::function<void(QMessageBox& box)>;
void SetMessageBoxRunner(TMessageBoxRunner runner);
