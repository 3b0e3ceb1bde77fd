#include "run.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "converter.h"
#include "help.h"
#include "line_reader.h"
#include "options.h"
#include "output_buffer.h"
#include "quendra/extended.h"
#include "quendra/regional_formats.h"

namespace quendra_convert {

namespace {

constexpr std::string_view kProgram = "quendra-convert: ";

// Messages on standard error, each written at once. A closed standard error
// silences them; the run goes on.
class TReporter {
  public:
    explicit TReporter(TOutput& err) : err_(err) {}

    // "quendra-convert: line 3: <message>." The full stop is added after a
    // message that ends in a letter, a digit or other byte sorting after ".",
    // as the window's error box does, so the core's messages read the same.
    void Failure(std::string_view where, std::size_t number, const std::string& message) {
        Start(where, number);
        text_ += message;
        if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') text_ += '.';
        Send();
    }

    void Unit(std::string_view where, std::size_t number, TUnit unit) {
        Start(where, number);
        text_ += "unit ";
        text_ += UnitName(unit);
        Send();
    }

    void Plain(std::string_view message) {
        text_.assign(kProgram);
        text_ += message;
        Send();
    }

  private:
    void Start(std::string_view where, std::size_t number) {
        text_.assign(kProgram);
        text_ += where;
        text_ += ' ';
        text_ += std::to_string(number);
        text_ += ": ";
    }

    void Send() {
        text_ += '\n';
        try {
            err_.Write(text_);
        } catch (const EStreamError&) {
            // Nowhere left to say it.
        }
    }

    TOutput& err_;
    std::string text_;
};

// Runs the conversions of one operand or line after another, writing one
// output line for each: its result, or an empty line when it failed.
class TSession {
  public:
    TSession(const TOptions& options, TConsole& console)
        : options_(options), converter_(options), out_(console.out), reporter_(console.err) {}

    int RunArguments() {
        if (options_.Reverse) {
            ConvertOne("argument", 1, options_.Operands.data(), options_.Operands.size());
        } else {
            for (std::size_t i = 0; i < options_.Operands.size() && !out_.ReaderGone(); ++i)
                ConvertOne("argument", i + 1, &options_.Operands[i], 1);
        }
        return Finish();
    }

    int RunBatch(TInput& in) {
        TLineReader reader(in);
        std::string_view line;
        for (std::size_t number = 1; !out_.ReaderGone() && reader.Next(line); ++number)
            ConvertOne("line", number, fields_.data(), SplitFields(line));
        return Finish();
    }

  private:
    void ConvertOne(std::string_view where, std::size_t number, const std::string* fields,
                    std::size_t count) {
        if (options_.Verbose && !options_.Reverse)
            reporter_.Unit(where, number, converter_.UnitOf(fields[0]));
        result_.clear();
        try {
            converter_.Convert(fields, count, result_);
        } catch (const quendra::Exception& error) {
            failed_ = true;
            result_.clear();
            reporter_.Failure(where, number, error.Message());
        }
        out_.Append(result_);
        out_.EndLine();
    }

    // Copies the tab-separated fields into the reused field texts; returns
    // their count, which may exceed the fields kept.
    std::size_t SplitFields(std::string_view line) {
        std::size_t count = 0;
        for (;;) {
            const std::size_t tab = line.find('\t');
            if (count < fields_.size()) fields_[count].assign(line.substr(0, tab));
            ++count;
            if (tab == std::string_view::npos) return count;
            line.remove_prefix(tab + 1);
        }
    }

    int Finish() {
        out_.Flush();
        return failed_ ? kExitFailure : kExitSuccess;
    }

    const TOptions& options_;
    TConverter converter_;
    TOutputBuffer out_;
    TReporter reporter_;
    std::array<std::string, TConverter::kMaxFields> fields_;
    std::string result_;
    bool failed_ = false;
};

int RunOptions(const TOptions& options, TConsole& console) {
    if (options.Help) return console.out.Write(HelpText()), kExitSuccess;
    if (options.Version) return console.out.Write(VersionText()), kExitSuccess;
    if (options.Now) {
        console.out.Write(std::to_string(console.UnixSecondsNow()) + "\n");
        return kExitSuccess;
    }
    TSession session(options, console);
    return options.ReadsStandardInput() ? session.RunBatch(console.in) : session.RunArguments();
}

}  // namespace

int Run(const std::vector<std::string>& arguments, TConsole& console) {
    quendra::LoadFloatSettings();
    quendra::LoadRegionalFormats();
    TReporter reporter(console.err);
    TOptions options;
    try {
        options = ParseCommandLine(arguments,
                                   quendra::RegionalFormats.DecimalSeparatorChar.value_or('.'));
    } catch (const EUsageError& error) {
        reporter.Plain(error.Message());
        reporter.Plain("try 'quendra-convert --help' for more information");
        return kExitUsage;
    }
    try {
        return RunOptions(options, console);
    } catch (const EStreamError& error) {
        reporter.Plain(error.Message());
        return kExitFailure;
    }
}

}  // namespace quendra_convert
