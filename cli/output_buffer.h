// Buffered lines to an output stream.
//
// Lines collect in one large buffer that is written when full and at the end;
// a terminal gets each line as it is finished. Once the reader has gone away
// (a closed pipe) everything further is dropped quietly and ReaderGone() says
// so, so that the caller can stop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "streams.h"

namespace quendra_convert {

class TOutputBuffer {
  public:
    static constexpr std::size_t kCapacity = 256 * 1024;

    explicit TOutputBuffer(TOutput& output);

    void Append(std::string_view bytes);
    // Appends the line break; flushes when the output is a terminal.
    void EndLine();
    void Flush();
    bool ReaderGone() const { return reader_gone_; }

  private:
    TOutput& output_;
    std::string buffer_;
    bool flush_each_line_;
    bool reader_gone_ = false;
};

}  // namespace quendra_convert
