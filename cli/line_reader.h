// Lines of a byte stream, as a user's text file holds them.
//
// Reads through one large buffer and hands out each line without its end:
// "a\nb\r\n" gives "a" and "b"; a final line without a line break is a line
// too ("a\nb" gives "a" and "b"); a UTF-8 byte order mark before the first
// line is dropped. An empty line stays an empty line. A line costs no
// allocation unless it crosses the end of the buffer and is longer than any
// such line before it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "streams.h"

namespace quendra_convert {

class TLineReader {
  public:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    explicit TLineReader(TInput& input, std::size_t buffer_size = kBufferSize);

    // The next line, valid until the next call; false at the end of the input.
    bool Next(std::string_view& line);

  private:
    std::string_view Finish(std::string_view line);

    TInput& input_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    std::string carry_;  // the start of a line that crossed the buffer's end
    bool carry_given_ = false;
    bool input_ended_ = false;
    bool first_line_ = true;
};

}  // namespace quendra_convert
