// One test row's desktop: an X server of its own, the person at it, a home
// folder, a fake opener for links, and the program under test started on it.
//
//   TDesktopSession session;
//   if (!session.Start()) fail with session.Error();
//   environment = session.Environment("de_DE.UTF-8")  -> DISPLAY, HOME, TZ, LC_ALL, PATH
//   session.Launch(program, {}, environment, "Quendra by Tovenby", 30000)
//   session.User().Click(session.Window(), {364, 50})
//   session.WaitForEnd(10000) && session.Program().exitCode() == 0
//   session.KeepEvidence(folder, "errorBox-German")  -> screenshot and output
//   // the destructor ends the program, then the server
//
// The fake opener, found first on PATH under each name given to
// InstallOpener, records its arguments one call a line ("<number of
// arguments>|<arguments>") and exits with the status set by SetOpenerStatus
// (0 until then).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "desktop_user.h"
#include "virtual_display.h"

class TDesktopSession {
  public:
    TDesktopSession() = default;
    ~TDesktopSession();
    TDesktopSession(const TDesktopSession&) = delete;
    TDesktopSession& operator=(const TDesktopSession&) = delete;

    bool Start();
    QString Error() const { return error_; }

    TVirtualDisplay& Display() { return *display_; }
    TDesktopUser& User() { return *user_; }
    QString HomePath() const { return home_.path(); }

    // The system's environment on this display, with the home as HOME and
    // XDG_RUNTIME_DIR, the time zone Europe/Berlin, `locale` as LC_ALL and
    // the fake opener first on PATH.
    QProcessEnvironment Environment(const QString& locale) const;

    bool InstallOpener(const QStringList& names);
    bool SetOpenerStatus(int status);
    QStringList OpenerCalls() const;
    // The calls once there are at least `count` of them, or when `timeout_ms`
    // have passed.
    QStringList WaitForOpenerCalls(int count, int timeout_ms) const;

    // Starts the program and waits until its window titled `title` is shown,
    // then gives it the keyboard focus, as a desktop does with a window that
    // opens.
    bool Launch(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment, const QString& title, int timeout_ms);
    QProcess& Program() { return program_; }
    unsigned long Window() const { return window_; }
    // True once the program has ended by itself, not by a crash.
    bool WaitForEnd(int timeout_ms);
    // Ends the X server under the running program, as at the end of a
    // desktop session; Display() and User() are gone after it.
    void StopDisplay();

    // A screenshot named after `name` in `folder`, and the program's output,
    // for a row that failed.
    void KeepEvidence(const QString& folder, QString name);

  private:
    QString OpenerFile(const QString& name) const;

    std::unique_ptr<TVirtualDisplay> display_ = std::make_unique<TVirtualDisplay>();
    std::unique_ptr<TDesktopUser> user_;
    QTemporaryDir home_;
    QProcess program_;
    unsigned long window_ = 0;
    QString error_;
};
