#include "application.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "convert.h"
#include "fixed_size.h"
#include "message_text.h"
#include "quendra/exceptions.h"
#include "quendra/extended.h"
#include "quendra/regional_formats.h"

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

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/org.quendra.Quendra-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

TMessageBoxRunner& MessageBoxRunner() {
    static TMessageBoxRunner runner;
    return runner;
}

// The box is modal to the whole application. Once answered, the window that
// owned it is active again, with the focus on the control that had it; a
// window manager may not do this by itself.
void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text) {
    const QPointer<QWidget> active = owner;
    {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);  // a rejected text is shown as typed, never as markup
        box.setWindowModality(Qt::ApplicationModal);
        FitMessageToScreen(box);
        if (MessageBoxRunner())
            MessageBoxRunner()(box);
        else
            box.exec();
    }
    if (active != nullptr && active->isVisible()) active->activateWindow();
}

// What the boxes show of an error object.
struct TErrorFacts {
    bool is_exception;  // of our error kinds
    bool is_abort;
    std::string class_name;
    std::string message;  // empty for other objects
};

std::string CurrentExceptionTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "Exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

TErrorFacts Facts(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const quendra::EAbort& e) {
        return {true, true, e.ClassName(), e.what()};
    } catch (const quendra::Exception& e) {
        return {true, false, e.ClassName(), e.Message()};
    } catch (...) {
        return {false, false, CurrentExceptionTypeName(), {}};
    }
}

QString ModuleName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

// The active window owns the box. Where the desktop activates no window of
// ours (a Wayland compositor may not, without a keyboard), the main window
// does, so that the box still opens over it rather than on its own.
QWidget* ErrorBoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return Application != nullptr ? Application->MainForm : nullptr;
}

void ShowFallbackBox(const TErrorFacts& facts) {
    ShowMessageBox(nullptr, QStringLiteral("Anwendungsfehler"),
                   FallbackBoxText(facts.class_name, ModuleName(), facts.message));
}

// The signal that ended the last run, when it has to end the process too.
volatile sig_atomic_t g_ending_signal = 0;

// SIGTERM and SIGHUP (the end of the session, the terminal gone, a plain
// kill) end the run at once with exit code 0. SIGINT (Ctrl+C in the terminal)
// ends it the same clean way, and the program then ends by that signal
// (RaiseEndingSignal). The handler only writes the signal's number into a
// pipe; the GUI thread reads it through a socket notifier and leaves the loop
// there.
class TTerminationSignal {
  public:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

    TTerminationSignal() {
        if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        write_fd_ = fds_[1];
        struct sigaction action = {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            if (!InheritedIgnored(kSignals[i]))
                installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
    }

    ~TTerminationSignal() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
        write_fd_ = -1;
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }

    TTerminationSignal(const TTerminationSignal&) = delete;
    TTerminationSignal& operator=(const TTerminationSignal&) = delete;

    // Starts watching the pipe; the notifier lives as long as `application`.
    void Listen(QCoreApplication& application) {
        if (write_fd_ < 0 || std::none_of(std::begin(installed_), std::end(installed_),
                                          [](bool installed) { return installed; }))
            return;
        auto* notifier = new QSocketNotifier(fds_[0], QSocketNotifier::Read, &application);
        const int read_fd = fds_[0];
        QObject::connect(notifier, &QSocketNotifier::activated, &application, [read_fd] {
            unsigned char numbers[16];
            ssize_t count = 0;
            while ((count = read(read_fd, numbers, sizeof numbers)) > 0)
                for (ssize_t i = 0; i < count; ++i)
                    if (numbers[i] == SIGINT) g_ending_signal = SIGINT;
            QCoreApplication::exit(g_ending_signal != 0 ? 128 + g_ending_signal : 0);
        });
    }

  private:
    // A hang-up or interrupt ignored by whoever started us (nohup, a
    // background job of a shell) stays ignored.
    static bool InheritedIgnored(int number) {
        struct sigaction current = {};
        return number != SIGTERM && sigaction(number, nullptr, &current) == 0 &&
               current.sa_handler == SIG_IGN;
    }

    static void OnSignal(int number) {
        const int saved_errno = errno;
        const auto byte = static_cast<unsigned char>(number);
        if (write_fd_ >= 0 && write(write_fd_, &byte, 1) < 0) {
            // A full pipe already holds a pending request.
        }
        errno = saved_errno;
    }

    static inline volatile sig_atomic_t write_fd_ = -1;
    int fds_[2] = {-1, -1};
    bool installed_[std::size(kSignals)] = {};
    struct sigaction previous_[std::size(kSignals)] = {};
};

void CreateMainWindow(const quendra_app::TStartUp& start_up) {
    try {
        Form1 = start_up.CreateMainWindow ? start_up.CreateMainWindow() : new TForm1();
    } catch (...) {
        Form1 = nullptr;
        throw;
    }
    Application->MainForm = Form1;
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

int RunMessageLoop(TApplication& application, const quendra_app::TStartUp& start_up) {
    static const bool kRegistered = std::atexit(EndAtOnceWhenLeftInsideTheLoop) == 0;
    (void)kRegistered;
    Form1->show();
    if (start_up.OnLoopStarted) QTimer::singleShot(0, &application, start_up.OnLoopStarted);
    g_in_message_loop = true;
    const int exit_code = application.exec();
    g_in_message_loop = false;
    // The end of the run: the main window goes with all its controls.
    application.MainForm = nullptr;
    delete Form1;
    Form1 = nullptr;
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

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::SetActiveControl(QWidget* control) {
    if (control->hasFocus()) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void TForm::showEvent(QShowEvent* event) {
    if (!shown_before_ && isWindow()) {
        shown_before_ = true;
        move(CentredFrameCorner());
        if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
        if (windowHandle() != nullptr && QGuiApplication::platformName().startsWith("wayland"))
            new TFixedSizeKeeper(*this);
    }
    QWidget::showEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    QWindow* window = windowHandle();
    if (window != nullptr && watched == window) CentreFrame(*window, event->type());
    return QWidget::eventFilter(watched, event);
}

// A window manager adds its frame only after the window is shown, and the
// toolkit may read the frame's margins while the frame is still being built
// (from a frame of 1 x 1 pixels: margins below zero). The window is centred
// by its frame once the margins are whole, and once more when it is first
// exposed, in case the window manager placed it in between; from then on it
// stays where the user puts it. Without a frame there is nothing to do.
void TForm::CentreFrame(QWindow& window, QEvent::Type type) {
    const bool exposed = type == QEvent::Expose;
    if (!exposed && type != QEvent::Move && type != QEvent::Resize) return;
    const QMargins margins = window.frameMargins();
    const bool whole = !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 &&
                       margins.right() >= 0 && margins.bottom() >= 0;
    exposed_before_ = exposed_before_ || exposed;
    if (whole && (!frame_centred_ || exposed)) {
        PlaceFrameAt(CentredFrameCorner());
        frame_centred_ = true;
    }
    if (exposed_before_ && (frame_centred_ || margins.isNull())) window.removeEventFilter(this);
}

void TForm::PlaceFrameAt(QPoint corner) {
    // An X window manager places a window of north-west gravity (as the
    // toolkit gives them) with its frame's outer corner where the window is
    // asked to go; the toolkit's own frame arithmetic is off by the title
    // bar there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        windowHandle()->setPosition(corner);
    else
        move(corner);
}

QPoint TForm::CentredFrameCorner() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return pos();
    const QRect area = screen->geometry();
    const QWindow* window = windowHandle();
    const QSize size = window != nullptr ? window->frameGeometry().size() : frameGeometry().size();
    return QPoint(area.left() + std::max(0, (area.width() - size.width()) / 2),
                  area.top() + std::max(0, (area.height() - size.height()) / 2));
}

// Closing is always allowed; closing the main window ends the program.
void TForm::closeEvent(QCloseEvent* event) {
    if (Application != nullptr && Application->MainForm == this) TerminateApplication();
    event->accept();
}

// Key presses that no control took end here. While a button has the focus, a
// letter alone runs the button whose caption underlines it, as Alt+letter does
// anywhere.
void TForm::keyPressEvent(QKeyEvent* event) {
    if (QAbstractButton* button = AcceleratedButton(event)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QAbstractButton* TForm::AcceleratedButton(const QKeyEvent* event) const {
    if (qobject_cast<QAbstractButton*>(focusWidget()) == nullptr) return nullptr;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return nullptr;
    const QKeySequence alt_key(Qt::ALT | Qt::Key(event->key()));
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == alt_key)
            return button;
    }
    return nullptr;
}

void TerminateApplication() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void ReportUnhandledError(std::exception_ptr error) noexcept {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const TErrorFacts facts = Facts(error);
    if (facts.is_abort) return;
    if (facts.is_exception)
        ShowMessageBox(ErrorBoxOwner(), QGuiApplication::applicationDisplayName(),
                       ErrorBoxText(facts.message));
    else
        ShowFallbackBox(facts);
}

QString ErrorBoxText(const std::string& message) {
    const bool full_stop = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    return QString::fromStdString(full_stop ? message + '.' : message);
}

QString FallbackBoxText(const std::string& class_name, const QString& module,
                        const std::string& message) {
    const bool full_stop = !message.empty() && message.back() != '.';
    return QStringLiteral("Exception %1 in Modul %2 bei %3.\r\n%4%5\r\n")
        .arg(QString::fromStdString(class_name), module, QStringLiteral("00000000"),
             QString::fromStdString(message), full_stop ? QStringLiteral(".") : QString());
}

void SetMessageBoxRunner(TMessageBoxRunner runner) { MessageBoxRunner() = std::move(runner); }

namespace quendra_app {

int Run(const char* program_path, const TStartUp& start_up) {
    g_ending_signal = 0;
    TTerminationSignal termination;
    std::unique_ptr<TApplication> application;
    std::exception_ptr error;
    try {
        quendra::LoadFloatSettings();
        quendra::LoadRegionalFormats();
        application = std::make_unique<TApplication>(program_path);
        termination.Listen(*application);
        application->setApplicationName(QStringLiteral("Quendra"));
        // Lets the desktop match the window to its menu entry and icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.quendra.Quendra"));
        CreateMainWindow(start_up);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) return RunMessageLoop(*application, start_up);
    // An error escaped start-up: the box needs an application object.
    if (!application) application = std::make_unique<TApplication>(program_path);
    ShowFallbackBox(Facts(error));
    return 1;
}

int EndingSignal() { return g_ending_signal; }

void RaiseEndingSignal() {
    const int number = g_ending_signal;
    if (number == 0) return;
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace quendra_app
