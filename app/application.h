// The application shell: the one application object, the start-up sequence,
// the end of the run and the one place where errors are shown.
//
// Start-up loads the floating-point settings and the regional formats, creates
// the application object titled "Quendra", builds the main window Form1 (whose
// FormCreate fills the start-up defaults) and runs the message loop until the
// quit request. An error that escapes the handling of any event is passed to
// ReportUnhandledError and the loop goes on:
//
//   EAbort             -> nothing is shown
//   EConvertError("'' ist kein gültiger Gleitkommawert")
//                      -> box "Quendra": "'' ist kein gültiger Gleitkommawert."
//   std::runtime_error -> box "Anwendungsfehler":
//                         "Exception std::runtime_error in Modul quendra bei 00000000.\r\n\r\n"
//
// An error that escapes start-up itself shows the "Anwendungsfehler" box with
// its message, and Run returns 1.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>

class QAbstractButton;
class QWindow;
class TForm1;

// The application object. Exactly one exists while the program runs.
class TApplication : public QApplication {
  public:
    // The toolkit gets only the program's name: the command line is ignored,
    // toolkit settings still come from its environment variables.
    explicit TApplication(const char* program_path);
    ~TApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The window whose closing ends the program; set by start-up.
    QWidget* MainForm = nullptr;

  protected:
    bool event(QEvent* event) override;
};

extern TApplication* Application;

// The form class every window of the program derives from: a fixed window
// centred on the primary screen when first shown, whose keyboard handling
// follows the desktop's dialog conventions (see convert.h for the keys).
class TForm : public QWidget {
  public:
    explicit TForm(QWidget* parent = nullptr);

    // Moves the keyboard focus to `control`; an edit field focused this way
    // selects its whole text. Does nothing when `control` already has the focus.
    void SetActiveControl(QWidget* control);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CentreFrame(QWindow& window, QEvent::Type type);
    QPoint CentredFrameCorner() const;
    void PlaceFrameAt(QPoint corner);
    QAbstractButton* AcceleratedButton(const QKeyEvent* event) const;

    bool shown_before_ = false;
    bool exposed_before_ = false;
    bool frame_centred_ = false;
};

// Asks the program to end: posts the quit request and returns at once. The
// loop ends with exit code 0 after the events queued before the request.
void TerminateApplication();

// Shows an error that escaped the handling of an event. Call it with the
// caught exception; it returns once the user has answered the box.
void ReportUnhandledError(std::exception_ptr error) noexcept;

// Runs `handler` as the handling of one event: an error escaping it goes to
// ReportUnhandledError. Used where a handler is called from inside the
// toolkit (a signal), so that the error need not unwind through toolkit code.
template <class Handler>
void HandleEvent(Handler&& handler) noexcept {
    std::exception_ptr error;
    try {
        handler();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    ReportUnhandledError(error);  // outside the catch: the box runs a modal loop
}

// The text of the error box: the message with a full stop appended when it is
// not empty and its last byte (unsigned) sorts after "." (46).
//   "Gleitkommaüberlauf" -> "Gleitkommaüberlauf."     "Fertig." -> "Fertig."
//   "Wirklich?" -> "Wirklich?."     "(a)" -> "(a)"    "" -> ""
QString ErrorBoxText(const std::string& message);

// The text of the fallback box, for errors that are not of our error kinds or
// that escape start-up; the code address is unknown here and shown as zeros.
//   FallbackBoxText("EConvertError", "quendra", "Kaputt")
//     -> "Exception EConvertError in Modul quendra bei 00000000.\r\nKaputt.\r\n"
QString FallbackBoxText(const std::string& class_name, const QString& module,
                        const std::string& message);

// Every message box of the program is shown through the runner: by default it
// runs the box's modal loop (QMessageBox::exec). Tests install one that
// inspects the box instead; an empty runner restores the default.
using TMessageBoxRunner = std::function<void(QMessageBox& box)>;
void SetMessageBoxRunner(TMessageBoxRunner runner);

namespace quendra_app {

// What a caller may add to the start-up sequence (tests and tools).
struct TStartUp {
    // Builds the main window in place of `new TForm1`.
    std::function<TForm1*()> CreateMainWindow;
    // Runs once the message loop has started.
    std::function<void()> OnLoopStarted;
};

// The whole run: start-up, message loop, end. Returns the process's exit code.
int Run(const char* program_path, const TStartUp& start_up = {});

// The signal that ended the last run and should end the process too: SIGINT
// after an interrupt (the run returned 130), else 0.
int EndingSignal();

// Ends the process by EndingSignal() at its default action, so that the
// shell sees an interrupted program (status 130); returns when there is none.
void RaiseEndingSignal();

}  // namespace quendra_app
