// The byte streams quendra-convert reads and writes, apart from the platform
// that provides them: the program's logic runs on these alone, and each
// platform has one small file that opens its standard streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quendra/exceptions.h"

namespace quendra_convert {

// A stream that cannot be read or written for a reason other than the reader
// going away: the message names the stream and the system's reason.
class EStreamError : public quendra::Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EStreamError"; }
};

class TInput {
  public:
    virtual ~TInput() = default;
    // Reads up to `capacity` bytes; 0 only at the end of the input. Raises
    // EStreamError when the input cannot be read.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

class TOutput {
  public:
    virtual ~TOutput() = default;
    // Writes all of `bytes`; false when the reader has gone away (a closed
    // pipe). Raises EStreamError for any other failure.
    virtual bool Write(std::string_view bytes) = 0;
    // True for an interactive terminal, which sees every line at once.
    virtual bool IsTerminal() const = 0;
};

// The standard streams and the clock of one run.
struct TConsole {
    TInput& in;
    TOutput& out;
    TOutput& err;
    // Whole seconds since 1970-01-01 00:00:00 UTC, from the system's clock.
    std::int64_t (*UnixSecondsNow)();
};

}  // namespace quendra_convert
