// Ends a start-up measurement at the first paint of a window.
//
// Once the window's first paint has gone through (its paint event delivered
// and the painted pixels handed to the platform), one line goes to standard
// output and `done` is called:
//
//   first_paint monotonic_ns=<ns> vm_hwm_kb=<kB> cpu_ns=<ns> width=<px> height=<px>
//
// monotonic_ns is CLOCK_MONOTONIC at that moment: the process that started
// this one compares it with its own reading from just before the start, so the
// time covers loading, toolkit initialisation, building the window and
// painting it. vm_hwm_kb is the peak resident memory so far (VmHWM of
// /proc/self/status). cpu_ns is the user and system time used so far; it varies
// less than the wall time on a busy machine. width and height are the window's
// client size as painted, which sets the size of its backing store.
//
// The function StartupFirstPaintReached (C linkage) is called at that moment
// too, before anything else: a profiler counting up to it counts the way to
// the first paint.
//
// A window that is not painted within the time limit ends the process with
// exit code 3 and a message on standard error.
#pragma once

#include <functional>

class QWidget;

extern "C" void StartupFirstPaintReached();

namespace startup_bench {

// Watches `window` (a top-level widget, not yet shown or shown but not yet
// painted). Call before the message loop runs.
void WatchFirstPaint(QWidget* window, std::function<void()> done);

}  // namespace startup_bench
