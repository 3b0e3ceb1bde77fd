/*
 * Gathers text in one string and passes it on in order; after one write returns false, no other is
 * tried.
 */
#include "output_buffer.h"

namespace quendra_convert {

TOutputBuffer::TOutputBuffer(TOutput& output)
    : output_(output), flush_each_line_(output.IsTerminal()) {
    buffer_.reserve(kCapacity);
}

void TOutputBuffer::Append(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kCapacity) {
        // Buffered text must leave first, or an oversized one would overtake it.
        Flush();
        // A text larger than the whole buffer goes out on its own.
        if (bytes.size() > kCapacity) {
            if (!reader_gone_) reader_gone_ = !output_.Write(bytes);
            return;
        }
    }
    if (!reader_gone_) buffer_.append(bytes);
}

void TOutputBuffer::EndLine() {
    Append("\n");
    if (flush_each_line_) Flush();
}

void TOutputBuffer::Flush() {
    if (!reader_gone_ && !buffer_.empty()) reader_gone_ = !output_.Write(buffer_);
    // Not reached when Write throws: the text then stays buffered.
    buffer_.clear();
}

}  // namespace quendra_convert
