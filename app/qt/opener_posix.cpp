#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QTimerEvent>
#include <cerrno>

#include "opener.h"

namespace {

// How often an undecided opener is looked at, and a handed-over one reaped.
constexpr int kPollMs = 10;
constexpr int kReapMs = 1000;

// Starts the opener in a new session with standard input from /dev/null and
// every signal at its default; returns its process id, or -1.
pid_t Spawn(const QString& program, const QString& argument) {
    QByteArray name = QFile::encodeName(program);
    QByteArray arg = QFile::encodeName(argument);
    char* argv[] = {name.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigfillset(&mask);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, name.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

}  // namespace

void TOpenerWatch::Start(const QString& program, const QString& argument, int hand_over_ms,
                         QObject* owner, TFailure on_failure) {
    const pid_t pid = Spawn(program, argument);
    if (pid < 0) {
        QTimer::singleShot(0, owner, [on_failure] { on_failure(kNotStarted); });
        return;
    }
    new TOpenerWatch(pid, hand_over_ms, owner, std::move(on_failure));
}

TOpenerWatch::TOpenerWatch(long pid, int hand_over_ms, QObject* owner, TFailure on_failure)
    : QObject(owner), pid_(pid), hand_over_ms_(hand_over_ms), on_failure_(std::move(on_failure)) {
    clock_.start();
    timer_ = startTimer(kPollMs, Qt::PreciseTimer);
}

// A watch that goes with its owner before the opener ended leaves the
// opener running and hands the reaping to a watch of the application's.
TOpenerWatch::~TOpenerWatch() {
    QCoreApplication* application = QCoreApplication::instance();
    if (reaped_ || application == nullptr || QCoreApplication::closingDown()) return;
    auto* reaper = new TOpenerWatch(pid_, 0, application, {});
    reaper->HandOver();
}

void TOpenerWatch::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_) Poll();
}

// An opener seen ended counts by how it ended, even when the look came late.
void TOpenerWatch::Poll() {
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    if (done < 0 && errno == EINTR) return;
    if (done != 0) {
        reaped_ = true;
        killTimer(timer_);
        // ECHILD: someone else reaped it; nothing is known, nothing reported.
        if (done > 0) Ended(status);
        deleteLater();
        return;
    }
    if (!handed_over_ && clock_.elapsed() >= hand_over_ms_) HandOver();
}

void TOpenerWatch::Ended(int wait_status) {
    if (handed_over_ || !on_failure_) return;
    if (WIFSIGNALED(wait_status))
        on_failure_(kCrashed);
    else if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0)
        on_failure_(WEXITSTATUS(wait_status));
}

void TOpenerWatch::HandOver() {
    handed_over_ = true;
    on_failure_ = {};
    setParent(QCoreApplication::instance());
    killTimer(timer_);
    timer_ = startTimer(kReapMs, Qt::CoarseTimer);
}
