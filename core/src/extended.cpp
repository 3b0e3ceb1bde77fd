#include "quendra/extended.h"

#include <cfenv>
#include <cmath>

#include "x87_control.h"

namespace quendra {

namespace {

void ClearFaultFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

}  // namespace

void LoadFloatSettings() {
    // Faults are detected by the checked operations, so every exception
    // stays masked.
    detail::LoadX87ControlWord(detail::kX87ControlWord);
    std::fesetround(FE_TONEAREST);
    ClearFaultFlags();
}

namespace detail {

void RaiseInvalidOp() {
    ClearFaultFlags();
    throw EInvalidOp();
}

void RaiseArithmeticFault(Extended result) {
    ClearFaultFlags();
    if (std::isnan(result)) throw EInvalidOp();
    throw EOverflow();
}

void DivisionByZero(Extended a) {
    ClearFaultFlags();
    if (a == 0) throw EInvalidOp();
    if (std::isfinite(a)) throw EZeroDivide();
}

void RaiseOverflow() {
    ClearFaultFlags();
    throw EOverflow();
}

}  // namespace detail

// The truncated value is whole, so rounding it changes nothing but checks
// the range.
std::int64_t TruncToInt64(Extended value) { return RoundToInt64(std::truncl(value)); }

}  // namespace quendra
