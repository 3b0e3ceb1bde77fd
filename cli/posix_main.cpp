// quendra-convert on POSIX systems: the standard streams as file descriptors
// 0, 1 and 2, and the entry point. Everything else is platform-free.
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "quendra/date_time.h"
#include "run.h"
#include "streams.h"

namespace quendra_convert {

namespace {

std::string Reason(const char* stream, int error) {
    return std::string(stream) + ": " + strerror(error);
}

class TDescriptorInput final : public TInput {
  public:
    std::size_t Read(char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t got = read(STDIN_FILENO, buffer, capacity);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw EStreamError(Reason("standard input", errno));
        }
    }
};

class TDescriptorOutput final : public TOutput {
  public:
    TDescriptorOutput(int descriptor, const char* name)
        : descriptor_(descriptor), name_(name), is_terminal_(isatty(descriptor) == 1) {}

    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
            if (written >= 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
            } else if (errno == EPIPE) {
                return false;
            } else if (errno != EINTR) {
                throw EStreamError(Reason(name_, errno));
            }
        }
        return true;
    }

    bool IsTerminal() const override { return is_terminal_; }

  private:
    int descriptor_;
    const char* name_;
    bool is_terminal_;
};

}  // namespace

}  // namespace quendra_convert

int main(int argc, char** argv) {
    using namespace quendra_convert;
    // A reader that goes away (`| head`) shows as EPIPE from write(), which
    // ends the run quietly, instead of a signal that kills it.
    signal(SIGPIPE, SIG_IGN);
    TDescriptorInput in;
    TDescriptorOutput out(STDOUT_FILENO, "standard output");
    TDescriptorOutput err(STDERR_FILENO, "standard error");
    TConsole console{in, out, err, quendra::UnixSecondsNow};
    return Run(std::vector<std::string>(argv + 1, argv + argc), console);
}
