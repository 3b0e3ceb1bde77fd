/*
 * Runs a program on a display of its own, with a separate home folder and fake opener commands
 * that log how they were called. Start must succeed first: it brings up the display, makes the
 * opener folder and creates the user that finds and focuses windows. Environment then points a
 * program at all of these, and Launch starts it and waits for its window. Steps that fail with a
 * message leave it in `error_`.
 */
#include "desktop_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

constexpr int kStopTimeoutMs = 10000;
constexpr int kPollMs = 50;

// Logs the argument count and the arguments to a file beside the script, then exits with the
// status stored there, or 0 if none is. The count tells one argument "my file", logged as 1|my
// file, from two, logged as 2|my file.
const char* const kFakeOpener = R"(#!/bin/sh
here=$(dirname "$0")
printf '%s|%s\n' "$#" "$*" >> "$here/calls"
status=$(cat "$here/status" 2>/dev/null || echo 0)
exit "$status"
)";

// Replaces what the file held; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

// The program is stopped while the members it depends on still exist, by force if it ignores the
// request. `user_` is reset here so that it is gone before the display, which goes with the
// members.
TDesktopSession::~TDesktopSession() {
    if (program_.state() != QProcess::NotRunning) {
        program_.terminate();
        if (!program_.waitForFinished(kStopTimeoutMs)) {
            program_.kill();
            program_.waitForFinished();
        }
    }
    user_.reset();
}

bool TDesktopSession::Start() {
    if (!display_->Start()) {
        error_ = display_->Error();
        return false;
    }
    if (!home_.isValid() || !QDir(home_.path()).mkpath("opener")) {
        error_ = QStringLiteral("no home folder");
        return false;
    }
    user_ = std::make_unique<TDesktopUser>(
        display_->Environment(QProcessEnvironment::systemEnvironment()));
    return true;
}

QProcessEnvironment TDesktopSession::Environment(const QString& locale) const {
    QProcessEnvironment environment =
        display_->Environment(QProcessEnvironment::systemEnvironment());
    environment.insert("LC_ALL", locale);
    environment.insert("TZ", "Europe/Berlin");
    environment.insert("HOME", home_.path());
    environment.insert("XDG_RUNTIME_DIR", home_.path());
    // First in PATH, so the fakes win over real commands of the same name. The inherited rest lets
    // the script find cat and dirname.
    environment.insert("PATH", OpenerFile({}) + ":" + environment.value("PATH"));
    return environment;
}

QString TDesktopSession::OpenerFile(const QString& name) const {
    return home_.filePath("opener") + (name.isEmpty() ? QString() : "/" + name);
}

bool TDesktopSession::InstallOpener(const QStringList& names) {
    for (const QString& name : names) {
        QFile opener(OpenerFile(name));
        if (!WriteFile(opener.fileName(), kFakeOpener) ||
            !opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner)) {
            error_ = QStringLiteral("could not write the opener ") + name;
            return false;
        }
    }
    return true;
}

// The script reads the status at each call, so it can be changed while the program runs.
bool TDesktopSession::SetOpenerStatus(int status) {
    return WriteFile(OpenerFile("status"), QByteArray::number(status) + "\n");
}

QStringList TDesktopSession::OpenerCalls() const {
    QFile calls(OpenerFile("calls"));
    // No file means that no opener has been called yet.
    if (!calls.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
}

// At the deadline this returns the calls logged so far, so the caller has to check their number.
QStringList TDesktopSession::WaitForOpenerCalls(int count, int timeout_ms) const {
    const QDeadlineTimer deadline(timeout_ms);
    QStringList calls = OpenerCalls();
    while (calls.size() < count && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
        calls = OpenerCalls();
    }
    return calls;
}

bool TDesktopSession::Launch(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment, const QString& title,
                             int timeout_ms) {
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::MergedChannels);
    program_.setStandardInputFile(QProcess::nullDevice());
    program_.setChildProcessModifier(EndWithParent);
    program_.start(program, arguments);
    if (!program_.waitForStarted()) {
        error_ = program + QStringLiteral(" did not start: ") + program_.errorString();
        return false;
    }
    window_ = user_->WaitForWindow(title, timeout_ms);
    // Focus comes last, so that keys sent after a successful launch reach this window.
    if (window_ == 0 || !user_->Focus(window_)) {
        error_ = user_->Error();
        return false;
    }
    return true;
}

// Environment and Launch must not be called afterwards, as they use the pointers reset here.
void TDesktopSession::StopDisplay() {
    user_.reset();
    display_.reset();
}

// A crash gives false, but the exit code is not looked at.
bool TDesktopSession::WaitForEnd(int timeout_ms) {
    return program_.waitForFinished(timeout_ms) && program_.exitStatus() == QProcess::NormalExit;
}

void TDesktopSession::KeepEvidence(const QString& folder, QString name) {
    QDir().mkpath(folder);
    const QString screenshot = folder + "/" + name.replace(' ', '_') + ".png";
    // The display is null after StopDisplay; the output is still printed then.
    if (display_ != nullptr && display_->SaveScreenshot(screenshot))
        qWarning("Screenshot of the failure: %s", qPrintable(screenshot));
    qWarning("The program's output:\n%s", program_.readAll().constData());
}
