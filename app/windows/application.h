// Start-up and the message loop of the Windows program.
//
// Start-up, in order: the floating-point settings, the regional settings, the
// common controls, then the main window Form1 (whose FormCreate fills the
// start-up defaults). An error escaping start-up shows the fallback box and
// the program ends with exit code 1; otherwise the loop runs until the quit
// message, and the program ends with exit code 0.
#pragma once

#include <windows.h>

namespace quendra_windows {

class TForm1;

// Everything before the loop. Raises what escapes start-up.
void StartUp();

// Shows the window with `show` (the show request the process was started
// with) and handles messages until the quit message arrives.
void RunMessageLoop(TForm1& form, int show);

}  // namespace quendra_windows
