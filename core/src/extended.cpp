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

}  // namespace detail

Extended Divide(Extended a, Extended b) {
    if (b == 0 && a == a) {
        ClearFaultFlags();
        if (a == 0) throw EInvalidOp();
        if (std::isfinite(a)) throw EZeroDivide();
    }
    Extended r = a / b;
    if (IsFault(a, b, r)) detail::RaiseArithmeticFault(r);
    return r;
}

double StoreDouble(Extended value) {
    double stored = static_cast<double>(value);
    if (std::isinf(stored) && std::isfinite(value)) {
        ClearFaultFlags();
        throw EOverflow();
    }
    return stored;
}

// The truncated value is whole, so rounding it changes nothing but checks
// the range.
std::int64_t TruncToInt64(Extended value) { return RoundToInt64(std::truncl(value)); }

}  // namespace quendra
