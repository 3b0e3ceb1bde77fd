// The text of one rendered pattern, built in place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "decimal_digits.h"
#include "quendra/date_time_text.h"
#include "quendra_assert.h"
#include "utf8_text.h"

namespace quendra::detail {

// At most kMaxDateTimeText bytes, cut only between UTF-8 characters. Once
// something did not fit, everything after it is dropped too, so the result is
// always a prefix of the whole text.
class TTextBuffer {
  public:
    void Append(std::string_view text) {
        if (full_) return;
        std::size_t size = text.size();
        const std::size_t room = kMaxDateTimeText - size_;
        if (size > room) {
            size = room;
            while (size > 0 && IsContinuationByte(text[size])) --size;
            full_ = true;
        }
        std::memcpy(data_ + size_, text.data(), size);
        size_ += size;
        QUENDRA_ASSERT(size_ <= kMaxDateTimeText);
    }

    // A text of at most kShortText bytes from a source that can be read for
    // kShortText bytes: one fixed-size copy where the room allows it.
    void AppendShort(const char* text, std::size_t size) {
        if (size_ + kShortText > kMaxDateTimeText || full_)
            return Append(std::string_view(text, size));
        std::memcpy(data_ + size_, text, kShortText);
        size_ += size;
    }

    // Decimal digits of value, zero-padded to min_digits. Digits are single
    // bytes, so when they do not fit, their leading part is a whole text.
    [[gnu::always_inline]] void AppendNumber(std::uint64_t value, std::size_t min_digits) {
        // Where the widest number fits, no digit needs cutting.
        if (size_ + kMaxDigits <= kMaxDateTimeText && !full_) {
            size_ = static_cast<std::size_t>(WriteNumber(data_ + size_, value, min_digits) - data_);
            return;
        }
        AppendAnyNumber(value, min_digits);
    }

    void AppendAnyNumber(std::uint64_t value, std::size_t min_digits) {
        if (full_) return;
        std::size_t size = std::max(DigitCount(value), min_digits);
        const std::size_t room = kMaxDateTimeText - size_;
        if (size > room) {
            for (std::size_t drop = size - room; drop > 0; --drop) value /= 10;
            size = room;
            full_ = true;
        }
        WriteDigits(data_ + size_ + size, size, value);
        size_ += size;
        QUENDRA_ASSERT(size_ <= kMaxDateTimeText);
    }

    std::string ToString() const { return std::string(data_, size_); }
    std::string_view View() const { return {data_, size_}; }

    // For a writer that knows its whole text fits: where to write, then
    // where it ended.
    char* End() { return data_ + size_; }
    bool Empty() const { return size_ == 0; }
    void SetEnd(char* end) {
        size_ = static_cast<std::size_t>(end - data_);
        QUENDRA_ASSERT(size_ <= kMaxDateTimeText);
    }

    static constexpr std::size_t kShortText = 16;
    // The widest number the texts hold: 20 digits of a 64-bit value.
    static constexpr std::size_t kMaxDigits = 20;

  private:
    // The slack takes the whole copy of a short text near the end.
    char data_[kMaxDateTimeText + kShortText];
    std::size_t size_ = 0;
    bool full_ = false;
};

}  // namespace quendra::detail
