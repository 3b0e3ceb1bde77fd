/*
 * Cuts a byte stream into lines with one refillable buffer. A line that lies whole in the buffer
 * is returned as a view into it; one that crosses a refill is collected in carry_ and returned
 * from there. Both ways pass through Finish.
 */
#include "line_reader.h"

#include <cstring>

namespace quendra_convert {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TLineReader::TLineReader(TInput& input, std::size_t buffer_size)
    : input_(input), buffer_(buffer_size) {}

bool TLineReader::Next(std::string_view& line) {
    // The last call returned a view of carry_, so it could not be cleared until now.
    if (carry_given_) {
        carry_.clear();
        carry_given_ = false;
    }
    for (;;) {
        const char* begin = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        if (const void* found = std::memchr(begin, '\n', size)) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
            begin_ += length + 1;
            if (carry_.empty()) {
                line = Finish({begin, length});
            } else {
                carry_.append(begin, length);
                carry_given_ = true;
                line = Finish(carry_);
            }
            return true;
        }
        // Saves the unfinished tail before Read overwrites it: with 4 bytes, "ab\ncd\n" leaves
        // "c", later joined with "d".
        carry_.append(begin, size);
        begin_ = end_ = 0;
        if (input_ended_ || (end_ = input_.Read(buffer_.data(), buffer_.size())) == 0) {
            input_ended_ = true;
            if (carry_.empty()) return false;
            carry_given_ = true;
            line = Finish(carry_);
            return true;
        }
    }
}

std::string_view TLineReader::Finish(std::string_view line) {
    if (first_line_) {
        first_line_ = false;
        if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    }
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace quendra_convert
