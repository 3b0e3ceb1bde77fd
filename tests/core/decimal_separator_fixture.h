// A parameterised fixture that runs each test once with "." and once with ","
// as the decimal separator in force, and restores the previous one after.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "quendra/regional_formats.h"

namespace quendra {

class WithDecimalSeparator : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        saved_ = RegionalFormats.DecimalSeparatorChar;
        RegionalFormats.DecimalSeparatorChar = GetParam();
    }
    void TearDown() override { RegionalFormats.DecimalSeparatorChar = saved_; }

  private:
    std::optional<char> saved_;
};

// Names the two runs "Point" and "Comma" in test names.
inline std::string SeparatorName(const ::testing::TestParamInfo<char>& info) {
    return info.param == '.' ? "Point" : "Comma";
}

}  // namespace quendra
