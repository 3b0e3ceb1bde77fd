// quendra-convert on Windows: the standard handles, the console and the
// UTF-16 arguments, and the entry point. Everything else is platform-free.
//
// Redirected streams carry the program's UTF-8 bytes unchanged, with "\n"
// line ends: the same bytes as on every other platform, whatever the code
// pages, so that a batch's output pastes beside its input and scripts can
// compare it. A console gets UTF-16 through WriteConsoleW instead of
// switching its code page to UTF-8: that works on every Windows console (and
// Wine's) whatever its code page and font, and leaves the code page of the
// console window, which outlives the program, as the user had it.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quendra/date_time.h"
#include "quendra/wide_text.h"
#include "run.h"
#include "streams.h"

namespace quendra_convert {

namespace {

using quendra::Narrow;
using quendra::Widen;

constexpr DWORD kMaxTransfer = 1 << 20;
// Console reads and writes go through a buffer of the console's own that
// older Windows limits to 64 KiB: these stay well below it.
constexpr std::size_t kConsoleUnits = 8192;

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// The system's text for an error, in `language`; empty when it has none.
std::string SystemText(DWORD error, DWORD language) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? Narrow({text, length}) : std::string();
    LocalFree(text);
    return reason;
}

// "standard output: <the system's text for the error>", in English like the
// program's other own messages where the system has English texts.
std::string Reason(const char* stream, DWORD error) {
    std::string reason = SystemText(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (reason.empty()) reason = SystemText(error, 0);
    if (reason.empty()) reason = "error " + std::to_string(error);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return std::string(stream) + ": " + reason;
}

// The reader of a pipe has gone away (`| more` ended, a closed pipe).
bool ReaderGone(DWORD error) { return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE; }

// The length of `bytes` without an unfinished UTF-8 sequence at its end.
std::size_t WholeSequences(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(size, 3); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (byte < 0x80) return size;
        if (byte >= 0xC0) {
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return needed > back ? size - back : size;
        }
    }
    return size;
}

class THandleInput final : public TInput {
  public:
    THandleInput() : handle_(GetStdHandle(STD_INPUT_HANDLE)), console_(IsConsole(handle_)) {}

    std::size_t Read(char* buffer, std::size_t capacity) override {
        return console_ ? ReadConsoleText(buffer, capacity) : ReadBytes(buffer, capacity);
    }

  private:
    // A file or a pipe: its bytes as they are, no text-mode translation. A
    // pipe whose writer has finished reports a broken pipe: the end.
    std::size_t ReadBytes(char* buffer, std::size_t capacity) {
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, kMaxTransfer));
        if (ReadFile(handle_, buffer, wanted, &got, nullptr)) return got;
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
        throw EStreamError(Reason("standard input", error));
    }

    // Typed lines as UTF-8. Ctrl+Z ends the input, as for every console
    // program. `capacity` is at least 4, the longest UTF-8 sequence.
    std::size_t ReadConsoleText(char* buffer, std::size_t capacity) {
        if (ended_) return 0;
        // A UTF-16 unit becomes at most three bytes.
        wide_.resize(std::min(capacity / 3, kConsoleUnits));
        std::size_t have = 0;
        if (held_surrogate_ != 0) wide_[have++] = held_surrogate_;
        held_surrogate_ = 0;
        DWORD got = 0;
        if (!ReadConsoleW(handle_, wide_.data() + have, static_cast<DWORD>(wide_.size() - have),
                          &got, nullptr))
            throw EStreamError(Reason("standard input", GetLastError()));
        std::wstring_view text(wide_.data(), have + got);
        if (const std::size_t stop = text.find(L'\x1A'); stop != std::wstring_view::npos) {
            text = text.substr(0, stop);
            ended_ = true;
        } else if (got == 0) {
            ended_ = true;
        } else if (!text.empty() && IS_HIGH_SURROGATE(text.back())) {
            held_surrogate_ = text.back();
            text.remove_suffix(1);
        }
        const std::string bytes = Narrow(text);
        std::copy(bytes.begin(), bytes.end(), buffer);
        // Nothing but a held surrogate read yet: read on rather than end.
        return bytes.empty() && !ended_ ? ReadConsoleText(buffer, capacity) : bytes.size();
    }

    HANDLE handle_;
    bool console_;
    bool ended_ = false;
    wchar_t held_surrogate_ = 0;
    std::vector<wchar_t> wide_;
};

class THandleOutput final : public TOutput {
  public:
    THandleOutput(DWORD which, const char* name)
        : handle_(GetStdHandle(which)), name_(name), console_(IsConsole(handle_)) {}

    bool Write(std::string_view bytes) override {
        return console_ ? WriteConsoleText(bytes) : WriteBytes(bytes);
    }

    bool IsTerminal() const override { return console_; }

  private:
    bool WriteBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            DWORD written = 0;
            const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMaxTransfer));
            if (!WriteFile(handle_, bytes.data(), size, &written, nullptr)) {
                const DWORD error = GetLastError();
                if (ReaderGone(error)) return false;
                throw EStreamError(Reason(name_, error));
            }
            bytes.remove_prefix(written);
        }
        return true;
    }

    // A sequence cut by the end of a full buffer waits for its rest.
    bool WriteConsoleText(std::string_view bytes) {
        pending_.append(bytes);
        const std::size_t whole = WholeSequences(pending_);
        const std::wstring text = Widen(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        std::wstring_view wide = text;
        while (!wide.empty()) {
            DWORD written = 0;
            // A surrogate pair is never split.
            std::size_t size = std::min(wide.size(), kConsoleUnits);
            if (size < wide.size() && IS_HIGH_SURROGATE(wide[size - 1])) --size;
            if (!WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(size), &written, nullptr)) {
                const DWORD error = GetLastError();
                if (ReaderGone(error)) return false;
                throw EStreamError(Reason(name_, error));
            }
            wide.remove_prefix(written);
        }
        return true;
    }

    HANDLE handle_;
    const char* name_;
    bool console_;
    std::string pending_;
};

}  // namespace

}  // namespace quendra_convert

// The arguments as the system holds them, UTF-16; the program's logic reads
// UTF-8 (MinGW links this entry point with -municode).
int wmain(int argc, wchar_t** argv) {
    using namespace quendra_convert;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Narrow(argv[i]));
    THandleInput in;
    THandleOutput out(STD_OUTPUT_HANDLE, "standard output");
    THandleOutput err(STD_ERROR_HANDLE, "standard error");
    TConsole console{in, out, err, quendra::UnixSecondsNow};
    return Run(arguments, console);
}
