// SIGTERM and SIGHUP (the end of the session, the terminal gone, a plain
// kill) end the run at once with exit code 0. SIGINT (Ctrl+C in the terminal)
// ends it the same clean way, and the program then ends by that signal
// (RaiseEndingSignal). The handler only writes the signal's number into a
// pipe; the GUI thread reads it through a socket notifier and leaves the loop
// there.
#pragma once

#include <signal.h>
#include <cstddef>

class QCoreApplication;

namespace quendra_app {

// While it lives, the three signals are caught (a hang-up or interrupt that
// whoever started us ignored stays ignored); it puts the handlers found
// before back when it goes.
class TTerminationSignal {
  public:
    TTerminationSignal();
    ~TTerminationSignal();

    TTerminationSignal(const TTerminationSignal&) = delete;
    TTerminationSignal& operator=(const TTerminationSignal&) = delete;

    // Starts watching the pipe; the notifier lives as long as `application`.
    // A signal then ends `application`'s loop with 0, or 128 + SIGINT.
    void Listen(QCoreApplication& application);

  private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
    static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

    int fds_[2] = {-1, -1};
    bool installed_[kCount] = {};
    struct sigaction previous_[kCount] = {};
};

// The signal that ended the last run and should end the process too: SIGINT
// after an interrupt (the run returned 130), else 0.
int EndingSignal();

// Ends the process by EndingSignal() at its default action, so that the
// shell sees an interrupted program (status 130); returns when there is none.
void RaiseEndingSignal();

}  // namespace quendra_app
