// A text as standard input, handed out in pieces of at most a given size, so
// that lines cross the ends of reads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "streams.h"

namespace quendra_convert {

class TPiecewiseInput final : public TInput {
  public:
    TPiecewiseInput(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t size = std::min({capacity, piece_, text_.size() - at_});
        text_.copy(buffer, size, at_);
        at_ += size;
        return size;
    }

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

}  // namespace quendra_convert
