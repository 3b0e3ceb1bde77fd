// quendra-convert's batches cost no allocation per line: a run over twice the
// lines makes exactly as many allocations. The whole program runs in-process
// on in-memory streams, with operator new counted; this binary replaces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "piecewise_input.h"
#include "run.h"
#include "streams.h"

namespace {

std::size_t allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Every form that allocates through malloc, and every matching release, so
// that a sanitizer sees each block freed as it was allocated.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace quendra_convert {
namespace {

// Keeps nothing, so that the output itself allocates nothing; counts lines.
class TLineCountingOutput final : public TOutput {
  public:
    bool Write(std::string_view bytes) override {
        lines += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        return true;
    }
    bool IsTerminal() const override { return false; }

    std::size_t lines = 0;
};

struct TCounted {
    std::size_t allocations;
    int status;
    std::size_t lines;
    std::size_t error_lines;
};

TCounted RunCounted(const std::vector<std::string>& arguments, const std::string& input) {
    TPiecewiseInput in(input, std::string::npos);
    TLineCountingOutput out, err;
    TConsole console{in, out, err, [] { return std::int64_t{0}; }};
    const std::size_t before = allocations;
    const int status = Run(arguments, console);
    return {allocations - before, status, out.lines, err.lines};
}

// `lines` lines from `line(i)`, built before anything is counted.
template <typename Line>
std::string Lines(std::size_t lines, Line line) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) text += line(i) + "\n";
    return text;
}

TEST(QuendraConvertAllocations, ABatchAllocatesNothingPerLine) {
    // Whole seconds from year 1000 to beyond 9999, fractions, line offsets,
    // milliseconds: each way the texts are made. Fractions are written with
    // exponents, which read the same whatever the regional separator.
    const auto timestamp = [](std::size_t i) {
        const auto value =
            static_cast<std::int64_t>(i * 7919 * 104729 % 320000000000) - 31000000000;
        std::string text = std::to_string(value);
        if (i % 5 == 1) text += "25e-2";
        if (i % 7 == 2) text += "\t55e-1";
        return text;
    };
    const auto date = [](std::size_t i) {
        return std::to_string(i % 28 + 1) + "\t" + std::to_string(i % 12 + 1) + "\t" +
               std::to_string(1000 + i % 9000) + "\t19\t23\t10" + (i % 3 ? "" : "\t-5");
    };
    struct TCase {
        std::vector<std::string> arguments;
        bool dates;
    };
    const TCase cases[] = {
        {{}, false},
        {{"-p", "dddd, d. mmmm yyyy hh:nn:ss.zzz"}, false},
        {{"-p", "yyyy-mm-dd hh:nn:ss"}, false},
        {{"-f", "-o", "1"}, false},
        {{"-u", "ms"}, false},
        {{"-r"}, true},
    };
    // Both runs read past the end of the line reader's buffer more than once.
    constexpr std::size_t kLines = 60000;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "arguments: " << testing::PrintToString(c.arguments));
        const std::string once = c.dates ? Lines(kLines, date) : Lines(kLines, timestamp);
        const std::string twice = c.dates ? Lines(2 * kLines, date) : Lines(2 * kLines, timestamp);
        // A first run fills whatever the core keeps from run to run.
        RunCounted(c.arguments, once);
        const TCounted short_run = RunCounted(c.arguments, once);
        const TCounted long_run = RunCounted(c.arguments, twice);
        // Every line converted, none failed: nothing was spent on errors.
        EXPECT_EQ(long_run.status, 0);
        EXPECT_EQ(long_run.lines, 2 * kLines);
        EXPECT_EQ(long_run.error_lines, 0u);
        EXPECT_EQ(long_run.allocations, short_run.allocations);
    }
}

}  // namespace
}  // namespace quendra_convert
