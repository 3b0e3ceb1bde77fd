/*
 * Turns termination signals into an orderly exit of the Qt event loop. The handler writes the
 * signal's number to a pipe, and a notifier on the other end reads it in the loop and calls exit.
 * Signals caught before Listen wait in the pipe. The ending signal outlives the object, so it can
 * still be raised after cleanup.
 */
#include "termination_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <iterator>

namespace quendra_app {

namespace {

// The signal that ended the last run, when it has to end the process too.
volatile sig_atomic_t g_ending_signal = 0;
// The handler gets no object pointer, so it finds the pipe here; -1 means there is none.
volatile sig_atomic_t g_write_fd = -1;

// A hang-up or interrupt ignored by whoever started us (nohup, a
// background job of a shell) stays ignored.
bool InheritedIgnored(int number) {
    struct sigaction current = {};
    return number != SIGTERM && sigaction(number, nullptr, &current) == 0 &&
           current.sa_handler == SIG_IGN;
}

void OnSignal(int number) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    if (g_write_fd >= 0 && write(g_write_fd, &byte, 1) < 0) {
        // A full pipe already holds a pending request.
    }
    errno = saved_errno;
}

}  // namespace

TTerminationSignal::TTerminationSignal() {
    g_ending_signal = 0;
    // Non-blocking at both ends: the handler can't hang on a full pipe, and the read loop in
    // Listen stops once the pipe is empty.
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_write_fd = fds_[1];
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kCount; ++i)
        if (!InheritedIgnored(kSignals[i]))
            installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
}

TTerminationSignal::~TTerminationSignal() {
    // Handlers go back before the pipe closes, or a late signal could write to a closed or reused
    // descriptor.
    for (std::size_t i = 0; i < kCount; ++i)
        if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    g_write_fd = -1;
    for (int fd : fds_)
        if (fd >= 0) close(fd);
}

void TTerminationSignal::Listen(QCoreApplication& application) {
    if (g_write_fd < 0 || std::none_of(std::begin(installed_), std::end(installed_),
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
        // SIGINT is 2, giving 130; it wins over other signals read before it.
        QCoreApplication::exit(g_ending_signal != 0 ? 128 + g_ending_signal : 0);
    });
}

int EndingSignal() { return g_ending_signal; }

void RaiseEndingSignal() {
    const int number = g_ending_signal;
    if (number == 0) return;
    // With the handler at its default, raise ends the process instead of returning here.
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace quendra_app
