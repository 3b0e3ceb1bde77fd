/*
 * Starts a program through fork and execve with three pipes in place of its standard streams, then
 * feeds and drains them from a single thread. The poll loop writes input and reads both outputs as
 * each becomes ready, so a full pipe in one direction does not stall the others. It ends when both
 * outputs are closed or the deadline has passed; only then is the child reaped and its status
 * read. SIGPIPE stays ignored in the calling process afterwards.
 */
#include "child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace quendra_convert_test {

namespace {

constexpr auto kDeadline = std::chrono::minutes(2);

struct TPipe {
    int read = -1;
    int write = -1;
    TPipe() {
        int fds[2];
        // O_CLOEXEC closes these originals at execve, while the copies dup2 makes on 0, 1 and 2
        // stay open. If the child inherited the write end of its own input, it would never see
        // that input end.
        if (pipe2(fds, O_CLOEXEC) == 0) read = fds[0], write = fds[1];
    }
};

void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

[[noreturn]] void ExecChild(const TChildRun& run, TPipe& in, TPipe& out, TPipe& err) {
    dup2(in.read, 0);
    dup2(out.write, 1);
    dup2(err.write, 2);
    std::vector<char*> argv, envp;
    for (const std::string& a : run.argv) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : run.environment) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // An ignored signal stays ignored across execve, so the child would otherwise inherit
    // RunChild's SIG_IGN.
    signal(SIGPIPE, SIG_DFL);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Reads what is there; closes the descriptor at its end.
void Drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) into.append(buffer, static_cast<std::size_t>(got));
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) Close(fd);
}

}  // namespace

TChildResult RunChild(const TChildRun& run) {
    // A child that stops reading must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    TPipe in, out, err;
    const pid_t pid = fork();
    if (pid == 0) ExecChild(run, in, out, err);
    // While the parent held a write end, read would never report the end of that output.
    Close(in.read);
    Close(out.write);
    Close(err.write);
    // A full pipe must give EAGAIN here; a blocking write could wait on a child that is itself
    // waiting for its output to be read.
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    TChildResult result;
    std::string_view pending = run.input;
    if (pending.empty()) Close(in.write);
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while ((out.read >= 0 || err.read >= 0) && std::chrono::steady_clock::now() < deadline) {
        // poll skips negative descriptors and leaves their revents 0, so closed pipes drop out.
        pollfd fds[3] = {{in.write, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (poll(fds, 3, 1000) <= 0) continue;
        if (fds[0].revents != 0) {
            const ssize_t written = write(in.write, pending.data(), pending.size());
            if (written > 0) pending.remove_prefix(static_cast<std::size_t>(written));
            if (pending.empty() || (written < 0 && errno != EAGAIN && errno != EINTR))
                Close(in.write);
        }
        if (fds[1].revents != 0) {
            Drain(out.read, result.out);
            if (result.out.size() >= run.read_at_most) Close(out.read);
        }
        if (fds[2].revents != 0) Drain(err.read, result.err);
    }
    Close(in.write);
    Close(out.read);
    Close(err.read);
    if (std::chrono::steady_clock::now() >= deadline) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (std::chrono::steady_clock::now() >= deadline) return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace quendra_convert_test
