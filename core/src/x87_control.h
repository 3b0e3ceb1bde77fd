// Loading the x87 control word is the platform's part of LoadFloatSettings:
// each platform's file does it with the means its C library offers.
#pragma once

namespace quendra::detail {

// Every exception masked, 64-bit precision, round to nearest.
inline constexpr unsigned short kX87ControlWord = 0x037F;

void LoadX87ControlWord(unsigned short control);

}  // namespace quendra::detail
