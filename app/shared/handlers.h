// The main window's handlers, written once for every front end.
//
//   Button2Click: Edit26 "1105122190", Edit2 "1" -> Edit23..Edit29
//     "7" "1" "2005" "19" "23" "10", Edit30 "07.01.2005 19:23:10" (German
//     regional settings), then the focus in Edit30.
//   Button3Click: picker on 7 January 2005, Edit20..Edit22 "19" "23" "10",
//     Edit1 "1" -> Edit12 "7", Edit17 "1", Edit18 "2005", Edit19
//     "1105122190", then the focus in Edit19.
//   Button1Click: asks the program to end.
//   FormCreate: the picker on today, Edit20..Edit22 the hour, minute and
//     second of now without leading zeros.
//
// No handler catches: an error leaves the fields written so far as they are
// and the focus where it was, and goes on to the front end's error box.
#pragma once

#include "quendra/date_time.h"
#include "window_view.h"

namespace quendra_window {

// Reads the local clock once.
void FormCreate(TWindowView& view);
// The same for a given moment.
void FormCreate(TWindowView& view, quendra::TDateTime now);

void Button1Click(TWindowView& view);
void Button2Click(TWindowView& view);
void Button3Click(TWindowView& view);

}  // namespace quendra_window
