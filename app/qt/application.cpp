#include "application.h"

#include <unistd.h>

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSessionManager>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "error_boxes.h"
#include "form.h"
#include "qt_text.h"
#include "quendra/extended.h"
#include "quendra/regional_formats.h"
#include "termination_signal.h"
#include "window_layout.h"

TApplication* Application = nullptr;

namespace {

// The toolkit keeps references to argc and argv for the application's life.
int g_argc = 1;
char* g_argv[2] = {nullptr, nullptr};
std::string g_program;

int& ProgramNameOnly(const char* program_path) {
    g_program = program_path != nullptr ? program_path : "quendra";
    g_argv[0] = g_program.data();
    g_argc = 1;
    return g_argc;
}

// Each size is read as the PNG it is, without asking every image-format
// plugin whether it knows the file.
QPixmap IconPixmap(int size) {
    QImageReader reader(QStringLiteral(":/icons/org.quendra.Quendra-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

// The sizes built in (app/qt/CMakeLists.txt says which and why).
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {QUENDRA_WINDOW_ICON_SIZES}) icon.addPixmap(IconPixmap(size));
    return icon;
}

// Set while the message loop runs. The toolkit ends the process from inside
// the loop (exit) only when the connection to the display is lost, as when
// the X server goes away at the end of a session: the program then ends at
// once with exit code 0, as at log-off, instead of tearing down libraries
// under objects that still use them.
std::atomic<bool> g_in_message_loop{false};

void EndAtOnceWhenLeftInsideTheLoop() {
    if (!g_in_message_loop) return;
    std::fflush(nullptr);
    _exit(0);
}

int RunMessageLoop(TApplication& application, std::unique_ptr<TForm> window,
                   const quendra_app::TStartUp& start_up) {
    static const bool kRegistered = std::atexit(EndAtOnceWhenLeftInsideTheLoop) == 0;
    (void)kRegistered;
    MainForm = window.get();
    window->show();
    if (start_up.OnLoopStarted) QTimer::singleShot(0, &application, start_up.OnLoopStarted);
    g_in_message_loop = true;
    const int exit_code = application.exec();
    g_in_message_loop = false;
    // The end of the run: the main window goes with all its controls.
    MainForm = nullptr;
    window.reset();
    return exit_code;
}

}  // namespace

TApplication::TApplication(const char* program_path)
    : QApplication(ProgramNameOnly(program_path), g_argv) {
    Application = this;
    // The title bars of the window and of every box show the program's icon.
    setWindowIcon(ProgramIcon());
    // Only the quit request ends the run, never the toolkit on its own.
    setQuitOnLastWindowClosed(false);
    // Nothing carries over to the next session, the program included.
    connect(this, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });
}

TApplication::~TApplication() { Application = nullptr; }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    ReportUnhandledError(error);
    return true;
}

// The desktop announces changed regional settings to the application object;
// later commands use the new ones.
bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) quendra::LoadRegionalFormats();
    return QApplication::event(event);
}

namespace quendra_app {

int Run(const char* program_path, const TStartUp& start_up) {
    TTerminationSignal termination;
    std::unique_ptr<TApplication> application;
    std::unique_ptr<TForm> window;
    std::exception_ptr error;
    try {
        quendra::LoadFloatSettings();
        quendra::LoadRegionalFormats();
        application = std::make_unique<TApplication>(program_path);
        termination.Listen(*application);
        application->setApplicationName(QtText(quendra_window::Window().ApplicationTitle));
        // Lets the desktop match the window to its menu entry and icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.quendra.Quendra"));
        window.reset(start_up.CreateMainWindow());
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) return RunMessageLoop(*application, std::move(window), start_up);
    // An error escaped start-up: the box needs an application object.
    if (!application) application = std::make_unique<TApplication>(program_path);
    ShowStartUpErrorBox(error);
    return 1;
}

}  // namespace quendra_app
