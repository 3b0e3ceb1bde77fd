#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "run.h"

// A batch through quendra-convert in memory: the first byte picks the options,
// the rest is standard input. However the lines look, each input line has
// exactly one output line, and each failure one message naming its line.
namespace {

using namespace quendra_convert;

class TBytesInput final : public TInput {
  public:
    explicit TBytesInput(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        // Small pieces, so that lines cross the ends of reads.
        const std::size_t size = std::min({capacity, bytes_.size(), std::size_t{7}});
        bytes_.copy(buffer, size);
        bytes_.remove_prefix(size);
        return size;
    }

  private:
    std::string_view bytes_;
};

class TStringOutput final : public TOutput {
  public:
    bool Write(std::string_view bytes) override {
        text += bytes;
        return true;
    }
    bool IsTerminal() const override { return false; }
    std::string text;
};

std::int64_t FixedNow() { return 0; }

std::vector<std::string> Arguments(std::uint8_t choice) {
    std::vector<std::string> arguments;
    if (choice & 1) {
        arguments.push_back("-r");
    } else if (choice & 2) {
        arguments.push_back("-f");
    } else if (choice & 4) {
        arguments.insert(arguments.end(), {"-p", "yyyy-mm-dd hh:nn:ss,zzz"});
    }
    if (!(choice & 1) && (choice & 8)) arguments.insert(arguments.end(), {"-u", "auto"});
    if (choice & 16) arguments.insert(arguments.end(), {"-o", "5.5"});
    return arguments;
}

std::size_t CountLines(std::string_view input) {
    const auto breaks = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
    return breaks + (!input.empty() && input.back() != '\n' ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    TBytesInput in(input);
    TStringOutput out, err;
    TConsole console{in, out, err, FixedNow};
    const int status = Run(Arguments(data[0]), console);

    using quendra::fuzz::Check;
    Check(status == kExitSuccess || status == kExitFailure, "exit status", out.text);
    const std::size_t lines = CountLines(input);
    Check(static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '\n')) == lines,
          "one output line per input line", out.text);
    Check(out.text.empty() || out.text.back() == '\n', "output ends with a line break", out.text);
    Check((status == kExitFailure) == !err.text.empty(), "failures and status agree", err.text);
    // Messages name lines in increasing order, each at most once.
    std::size_t last = 0;
    std::string_view messages = err.text;
    while (!messages.empty()) {
        constexpr std::string_view kStart = "quendra-convert: line ";
        Check(messages.starts_with(kStart), "message names its line", messages);
        messages.remove_prefix(kStart.size());
        const std::size_t number = std::stoul(std::string(messages.substr(0, 20)));
        Check(number > last && number <= lines, "lines in order", messages);
        last = number;
        // A rejected text may hold a line break only if the input line did:
        // it cannot, so the message ends at the next one.
        messages.remove_prefix(std::min(messages.find('\n') + 1, messages.size()));
    }
    return 0;
}
