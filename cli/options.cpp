/*
 * Turns the argument list into a TOptions value in two stages: the reader walks the arguments once
 * and stores what each one says, then the checks run on the finished result, so the order of the
 * options does not decide which combinations are refused. One table tells both stages of the walk,
 * lookup and value handling, what a name means. The reader also records which options occurred,
 * because a stored value equal to its default cannot show that. The first fault found leaves as an
 * EUsageError through Fail.
 */
#include "options.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace quendra_convert {

namespace {

// Verbose has to stay the last enumerator: the size of seen_ is computed from it, and each id is
// used as an index there.
enum class TOptionId { Offset, Fields, Pattern, Unit, Reverse, Now, Help, Version, Verbose };

struct TOptionEntry {
    char short_name;  // '\0' for none
    std::string_view long_name;
    TOptionId id;
    bool takes_value;
};

constexpr TOptionEntry kOptions[] = {
    {'o', "offset", TOptionId::Offset, true},     {'f', "fields", TOptionId::Fields, false},
    {'p', "pattern", TOptionId::Pattern, true},   {'u', "unit", TOptionId::Unit, true},
    {'r', "reverse", TOptionId::Reverse, false},  {'\0', "now", TOptionId::Now, false},
    {'h', "help", TOptionId::Help, false},        {'\0', "version", TOptionId::Version, false},
    {'\0', "verbose", TOptionId::Verbose, false},
};

const TOptionEntry* FindShort(char name) {
    for (const TOptionEntry& entry : kOptions) {
        if (entry.short_name == name) return &entry;
    }
    return nullptr;
}

const TOptionEntry* FindLong(std::string_view name) {
    for (const TOptionEntry& entry : kOptions) {
        if (entry.long_name == name) return &entry;
    }
    return nullptr;
}

// Being noreturn lets callers use a looked-up entry right after the null check, and lets ReadUnit
// end without a return.
[[noreturn]] void Fail(const std::string& message) { throw EUsageError(message); }

std::string ShortOption(char name) { return std::string{'-', name}; }

// "-" followed by a digit, the decimal separator or a space: a negative
// number (or a text that fails as one), never an option.
bool IsNegativeOperand(std::string_view argument, char decimal_separator) {
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    return (next >= '0' && next <= '9') || next == decimal_separator || next == ' ';
}

// Walks the arguments once, filling the options as they come.
class TCommandLineReader {
  public:
    // Keeps a reference to the arguments, so the vector must outlive the reader.
    TCommandLineReader(const std::vector<std::string>& arguments, char decimal_separator)
        : arguments_(arguments), decimal_separator_(decimal_separator) {}

    TOptions Read() {
        bool options_ended = false;
        // There is no increment here because an option may consume the following argument too:
        // NextValue moves the same next_.
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& argument = arguments_[next_++];
            // Operands are sorted out before any option is looked up, so "-5" never reaches the
            // short options. After "--" everything lands here, including a second "--".
            if (options_ended || argument == "-" || argument.empty() || argument[0] != '-' ||
                IsNegativeOperand(argument, decimal_separator_)) {
                options_.Operands.push_back(argument);
            } else if (argument == "--") {
                options_ended = true;
            } else if (argument.starts_with("--")) {
                ReadLong(std::string_view(argument).substr(2));
            } else {
                ReadShortBundle(std::string_view(argument).substr(1));
            }
        }
        return options_;
    }

    bool Seen(TOptionId id) const { return seen_[static_cast<std::size_t>(id)]; }

  private:
    void ReadLong(std::string_view text) {
        // Only the first equals sign splits: "--pattern=a=b" gives the value "a=b", and
        // "--offset=" gives an empty value rather than taking the next argument.
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const TOptionEntry* entry = FindLong(name);
        if (entry == nullptr) Fail("unknown option '--" + std::string(name) + "'");
        if (equals == std::string_view::npos) {
            Apply(*entry, entry->takes_value ? NextValue("--" + std::string(name)) : "");
        } else if (!entry->takes_value) {
            Fail("option '--" + std::string(name) + "' takes no value");
        } else {
            Apply(*entry, std::string(text.substr(equals + 1)));
        }
    }

    // "-fr", "-o1", "-fo" "1": flags, then at most one option with a value,
    // which takes the rest of the argument or the next one.
    void ReadShortBundle(std::string_view bundle) {
        for (std::size_t at = 0; at < bundle.size(); ++at) {
            const TOptionEntry* entry = FindShort(bundle[at]);
            if (entry == nullptr) Fail("unknown option '" + ShortOption(bundle[at]) + "'");
            if (!entry->takes_value) {
                Apply(*entry, "");
                continue;
            }
            // The rest of the bundle is the value even if it spells flags: "-of" sets the offset
            // to "f", and "-o=1" sets it to "=1", unlike the long form.
            const std::string_view rest = bundle.substr(at + 1);
            Apply(*entry,
                  rest.empty() ? NextValue(ShortOption(entry->short_name)) : std::string(rest));
            return;
        }
    }

    std::string NextValue(const std::string& option) {
        // Takes the next argument whatever it looks like. That makes "-o -5" work, but "--offset
        // --now" also stores "--now" as the offset.
        if (next_ == arguments_.size()) Fail("option '" + option + "' needs a value");
        return arguments_[next_++];
    }

    // A repeated option overwrites the earlier value, so "-o1 -o2" leaves "2". Fields and Pattern
    // write the same Form, where the later one wins; only seen_ still shows that both were given.
    void Apply(const TOptionEntry& entry, const std::string& value) {
        switch (entry.id) {
            case TOptionId::Offset:
                options_.Offset = value;
                break;
            case TOptionId::Fields:
                options_.Form = TOutputForm::Fields;
                break;
            case TOptionId::Pattern:
                options_.Form = TOutputForm::Pattern;
                options_.Pattern = value;
                break;
            case TOptionId::Unit:
                options_.Unit = ReadUnit(value);
                break;
            case TOptionId::Reverse:
                options_.Reverse = true;
                break;
            case TOptionId::Now:
                options_.Now = true;
                break;
            case TOptionId::Help:
                options_.Help = true;
                break;
            case TOptionId::Version:
                options_.Version = true;
                break;
            case TOptionId::Verbose:
                options_.Verbose = true;
                break;
        }
        // Set even when the value equals the default, so "--now --offset 0" is refused just like
        // "--now --offset 1".
        seen_[static_cast<std::size_t>(entry.id)] = true;
    }

    static TUnit ReadUnit(const std::string& value) {
        if (std::optional<TUnit> unit = UnitFromName(value)) return *unit;
        Fail("invalid unit '" + value + "' (use s, ms, us, ns or auto)");
    }

    const std::vector<std::string>& arguments_;
    const char decimal_separator_;
    std::size_t next_ = 0;
    TOptions options_;
    bool seen_[static_cast<std::size_t>(TOptionId::Verbose) + 1] = {};
};

// Does nothing unless the mode was given. With several conflicts, the message names the first in
// the order of the list, not of the command line.
void RejectTogether(const TCommandLineReader& reader, TOptionId mode, std::string_view mode_name,
                    std::initializer_list<std::pair<TOptionId, std::string_view>> others) {
    if (!reader.Seen(mode)) return;
    for (const auto& [id, name] : others) {
        if (reader.Seen(id))
            Fail("option '" + std::string(mode_name) + "' cannot be combined with '" +
                 std::string(name) + "'");
    }
}

void CheckOperands(const TOptions& options) {
    const std::size_t count = options.Operands.size();
    if (options.Now && count != 0) Fail("option '--now' takes no operands");
    for (const std::string& operand : options.Operands) {
        // ReadsStandardInput looks at the first operand only, so without this check "- 5" would
        // silently drop the 5.
        if (operand == "-" && count != 1)
            Fail("'-' (standard input) cannot be combined with other operands");
    }
    // With standard input the field count is checked for each line during conversion instead; here
    // the six operands must be complete. The offset can only come from --offset.
    if (options.Reverse && !options.ReadsStandardInput() && count != 6)
        Fail("option '--reverse' takes six operands (DAY MONTH YEAR HOUR MINUTE SECOND), got " +
             std::to_string(count));
}

}  // namespace

TOptions ParseCommandLine(const std::vector<std::string>& arguments, char decimal_separator) {
    TCommandLineReader reader(arguments, decimal_separator);
    TOptions options = reader.Read();
    // Help and version skip the combination checks, so "--help --now 5" is accepted. The whole
    // line has been read by then, so an unknown option still fails.
    if (options.Help || options.Version) return options;
    RejectTogether(reader, TOptionId::Now, "--now",
                   {{TOptionId::Offset, "--offset"},
                    {TOptionId::Fields, "--fields"},
                    {TOptionId::Pattern, "--pattern"},
                    {TOptionId::Unit, "--unit"},
                    {TOptionId::Reverse, "--reverse"}});
    // The pair with --now is already covered above. --offset is left out because reverse
    // conversion uses it.
    RejectTogether(reader, TOptionId::Reverse, "--reverse",
                   {{TOptionId::Fields, "--fields"},
                    {TOptionId::Pattern, "--pattern"},
                    {TOptionId::Unit, "--unit"}});
    RejectTogether(reader, TOptionId::Fields, "--fields", {{TOptionId::Pattern, "--pattern"}});
    CheckOperands(options);
    return options;
}

}  // namespace quendra_convert
