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
    }

    // Decimal digits of value, zero-padded to min_digits. Digits are single
    // bytes, so when they do not fit, their leading part is a whole text.
    void AppendNumber(std::uint64_t value, std::size_t min_digits) {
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
    }

    std::string ToString() const { return std::string(data_, size_); }

  private:
    char data_[kMaxDateTimeText];
    std::size_t size_ = 0;
    bool full_ = false;
};

}  // namespace quendra::detail
