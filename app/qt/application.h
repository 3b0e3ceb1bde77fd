// The application object and the start-up sequence.
//
// Start-up loads the floating-point settings and the regional formats,
// creates the application object titled "Quendra", has the entry point's
// CreateMainWindow build the main window (whose FormCreate fills the start-up
// defaults) and runs the message loop until the quit request. Errors that
// escape the handling of an event go to error_boxes.h and the loop goes on.
//
// An error that escapes start-up itself shows the "Anwendungsfehler" box with
// its message, and Run returns 1.
#pragma once

#include <QApplication>
#include <functional>

class TForm;

// The application object. Exactly one exists while the program runs.
class TApplication : public QApplication {
  public:
    // The toolkit gets only the program's name: the command line is ignored,
    // toolkit settings still come from its environment variables.
    explicit TApplication(const char* program_path);
    ~TApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    bool event(QEvent* event) override;
};

extern TApplication* Application;

namespace quendra_app {

// What the entry point hands to the start-up sequence.
struct TStartUp {
    // Builds the main window, once the application object exists; required.
    // The run owns the window and deletes it when the loop has ended.
    std::function<TForm*()> CreateMainWindow;
    // Runs once the message loop has started (tests and tools).
    std::function<void()> OnLoopStarted;
};

// The whole run: start-up, message loop, end. Returns the process's exit code.
int Run(const char* program_path, const TStartUp& start_up);

}  // namespace quendra_app
