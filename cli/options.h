// The command line of quendra-convert.
//
//   quendra-convert [OPTIONS] [TIMESTAMP...]
//   quendra-convert -r [OPTIONS] [DAY MONTH YEAR HOUR MINUTE SECOND]
//
// Short options may be bundled ("-fo" "1"), take their value attached or as
// the next argument ("-o1", "-o 1", "-o -5"); long ones as "--offset=1" or
// "--offset 1". An argument of "-" followed by a digit, the decimal separator
// or a space is an operand (a negative number), never an option; "--" ends
// the options.
#pragma once

#include <string>
#include <vector>

#include "quendra/exceptions.h"
#include "units.h"

namespace quendra_convert {

// A command line that cannot be run; the message is English.
class EUsageError : public quendra::Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EUsageError"; }
};

enum class TOutputForm { Regional, Fields, Pattern };

struct TOptions {
    std::string Offset = "0";
    TOutputForm Form = TOutputForm::Regional;
    std::string Pattern;
    TUnit Unit = TUnit::Seconds;
    bool Reverse = false;
    bool Now = false;
    bool Help = false;
    bool Version = false;
    bool Verbose = false;
    // Empty, or the single operand "-": the conversions come from standard input.
    std::vector<std::string> Operands;

    bool ReadsStandardInput() const { return Operands.empty() || Operands[0] == "-"; }
};

// Reads `arguments` (without the program name). `decimal_separator` is the
// regional one, which makes "-,5" an operand in a German locale. Raises
// EUsageError for an unknown option, a missing or wrong value and options or
// operands that do not go together.
TOptions ParseCommandLine(const std::vector<std::string>& arguments, char decimal_separator);

}  // namespace quendra_convert
