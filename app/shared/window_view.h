// What the window's handlers need of a front end. Each front end (a toolkit
// window, the native Windows one, a fake in the tests) implements it over its
// own controls; the handlers are written once against it.
#pragma once

#include <string>

#include "quendra/date_time.h"
#include "window_layout.h"

namespace quendra_window {

class TWindowView {
  public:
    virtual ~TWindowView() = default;

    // Exactly the text the edit field shows, as UTF-8.
    virtual std::string Text(TControl edit) const = 0;
    // Replaces the edit field's whole text.
    virtual void SetText(TControl edit, const std::string& text) = 0;
    // Makes `control` the focused one; an edit field focused so selects its
    // whole text. Nothing changes when it has the focus already.
    virtual void Focus(TControl control) = 0;

    // The date picker's held value, time of day included.
    virtual quendra::TDateTime Date(TControl picker) const = 0;
    // Shows the date of `date`, keeping the held time of day (see held_date.h).
    virtual void SetDate(TControl picker, quendra::TDateTime date) = 0;

    // Asks the program to end once the events queued before have run.
    virtual void Quit() = 0;
};

}  // namespace quendra_window
