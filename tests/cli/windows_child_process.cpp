// Child processes on Windows: pipes for the standard streams, each served by
// a thread of its own, and the arguments quoted as the C runtime splits a
// command line again.
#include <windows.h>

#include <cwctype>
#include <functional>
#include <string>
#include <thread>

#include "child_process.h"
#include "quendra/wide_text.h"

namespace quendra_convert_test {

namespace {

using quendra::Widen;

constexpr DWORD kDeadlineMilliseconds = 2 * 60 * 1000;

// One argument of a command line: as it is when it needs no quotes, else in
// quotes with the backslashes before a quote (or the closing one) doubled.
void AppendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

std::wstring NameOf(std::wstring_view variable) {
    std::wstring name(variable.substr(0, variable.find(L'=', 1)));
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return name;
}

// The test's own environment with the run's variables in place of those of
// the same name: Wine needs its own variables to start a program.
std::wstring EnvironmentBlock(const std::vector<std::string>& replacements) {
    std::vector<std::wstring> given;
    for (const std::string& variable : replacements) given.push_back(Widen(variable));
    std::wstring block;
    wchar_t* const own = GetEnvironmentStringsW();
    for (const wchar_t* variable = own; *variable != L'\0'; variable += wcslen(variable) + 1) {
        bool replaced = false;
        for (const std::wstring& g : given) replaced = replaced || NameOf(g) == NameOf(variable);
        if (!replaced) block.append(variable).push_back(L'\0');
    }
    FreeEnvironmentStringsW(own);
    for (const std::wstring& g : given) block.append(g).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

struct TPipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    // `child_reads`: the child gets the read end, else the write end; only
    // the child's end is inherited.
    explicit TPipe(bool child_reads) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&read, &write, &inherit, 0);
        SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
    }
};

void Close(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
}

// Reads until the writer is gone, or until `at_most` bytes are there: then
// closes the read end, as a reader going away does.
void Drain(HANDLE& handle, std::string& into, std::size_t at_most) {
    char buffer[65536];
    DWORD got = 0;
    while (into.size() < at_most && ReadFile(handle, buffer, sizeof buffer, &got, nullptr))
        into.append(buffer, got);
    Close(handle);
}

void Feed(HANDLE& handle, std::string_view input) {
    DWORD written = 0;
    while (!input.empty() &&
           WriteFile(handle, input.data(), static_cast<DWORD>(input.size()), &written, nullptr))
        input.remove_prefix(written);
    Close(handle);
}

// Wine, on a loaded machine, now and then fails to start a program that
// starts at the next try; a program that cannot be started fails every try.
// Returns the last error, ERROR_SUCCESS once started.
DWORD Start(const std::wstring& program, std::wstring& command_line, std::wstring& environment,
            STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    constexpr int kTries = 3;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                           nullptr, &startup, &process))
            return ERROR_SUCCESS;
        error = GetLastError();
        if (attempt < kTries) Sleep(200);
    }
    return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
}

}  // namespace

TChildResult RunChild(const TChildRun& run) {
    std::wstring command_line;
    for (const std::string& argument : run.argv) AppendArgument(command_line, Widen(argument));
    std::wstring environment = EnvironmentBlock(run.environment);
    TPipe in(true), out(false), err(false);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    const DWORD start_error =
        Start(Widen(run.argv[0]), command_line, environment, startup, process);
    const bool started = start_error == ERROR_SUCCESS;
    Close(in.read);
    Close(out.write);
    Close(err.write);
    TChildResult result;
    if (!started) {
        Close(in.write);
        Close(out.read);
        Close(err.read);
        result.err = "cannot start " + run.argv[0] + " (error " + std::to_string(start_error) + ")";
        return result;
    }
    std::thread feeder(Feed, std::ref(in.write), run.input);
    std::thread out_reader(Drain, std::ref(out.read), std::ref(result.out), run.read_at_most);
    std::thread err_reader(Drain, std::ref(err.read), std::ref(result.err), std::string::npos);
    const bool ended =
        WaitForSingleObject(process.hProcess, kDeadlineMilliseconds) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    feeder.join();
    out_reader.join();
    err_reader.join();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (ended) result.status = static_cast<int>(status);
    return result;
}

}  // namespace quendra_convert_test
