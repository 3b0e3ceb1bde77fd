// Checked extended-precision arithmetic.
//
// Every intermediate result of Quendra's conversions is an x86 80-bit
// extended number (`long double` on x86-64: 64-bit significand, rounding to
// nearest with ties to even). Three conditions are faults and raise at the
// step that causes them:
//
//   Add(1e4932L, 1e4932L)            -> throws EOverflow   (result beyond the extended range)
//   Divide(1, 0)                     -> throws EZeroDivide
//   Divide(0, 0), Subtract(inf, inf) -> throws EInvalidOp
//   StoreDouble(1e309L)              -> throws EOverflow   (beyond the largest double)
//   RoundToInt64(1e19L)              -> throws EInvalidOp  (outside the 64-bit range)
//   RoundToInt64(2.5L)               -> 2                  (ties to even)
//   TruncToInt64(-2.7L)              -> -2
//
// Underflow, denormal operands and inexact results never raise: a tiny result
// simply becomes a denormal or zero. Faults are found by checking each result,
// not by processor traps, so the processor runs with all exceptions masked and
// a fault leaves no state behind.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "quendra/exceptions.h"

namespace quendra {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Quendra needs the x86 80-bit extended format for long double");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
static_assert(std::numeric_limits<double>::digits == 53);

using Extended = long double;

// Puts the floating-point unit into the state every computation assumes:
// extended precision, round to nearest, every exception masked, no flags set.
// Run once at start-up; the checked operations never change it.
void LoadFloatSettings();

namespace detail {
[[noreturn]] void RaiseArithmeticFault(Extended result);
}  // namespace detail

// True when an operation on finite or NaN-free operands produced a result the
// caller must not use (an infinity from finite operands, or a new NaN).
inline bool IsFault(Extended a, Extended b, Extended result) {
    bool operands_finite = a - a == 0 && b - b == 0;  // false for NaN and infinity
    bool result_finite = result - result == 0;
    if (result_finite) return false;
    if (operands_finite) return true;
    return result != result && a == a && b == b;  // NaN made from non-NaN operands
}

inline Extended Add(Extended a, Extended b) {
    Extended r = a + b;
    if (IsFault(a, b, r)) detail::RaiseArithmeticFault(r);
    return r;
}

inline Extended Subtract(Extended a, Extended b) {
    Extended r = a - b;
    if (IsFault(a, b, r)) detail::RaiseArithmeticFault(r);
    return r;
}

inline Extended Multiply(Extended a, Extended b) {
    Extended r = a * b;
    if (IsFault(a, b, r)) detail::RaiseArithmeticFault(r);
    return r;
}

namespace detail {
// A zero divisor: raises for a finite numerator, returns for an infinite one,
// whose quotient is an infinity like any other.
void DivisionByZero(Extended a);
[[noreturn]] void RaiseOverflow();
}  // namespace detail

// Raises EZeroDivide for a finite non-zero number divided by zero, EInvalidOp
// for 0/0. Inline like the others: an extended argument that crosses a call
// goes through memory as ten bytes, which costs more than the division.
inline Extended Divide(Extended a, Extended b) {
    if (b == 0 && a == a) [[unlikely]]
        detail::DivisionByZero(a);
    Extended r = a / b;
    if (IsFault(a, b, r)) detail::RaiseArithmeticFault(r);
    return r;
}

// Rounds to the nearest double (ties to even). A value beyond the largest
// finite double raises EOverflow; a tiny one becomes a denormal or zero.
inline double StoreDouble(Extended value) {
    double stored = static_cast<double>(value);
    if (std::isinf(stored) && std::isfinite(value)) [[unlikely]]
        detail::RaiseOverflow();
    return stored;
}

namespace detail {
[[noreturn]] void RaiseInvalidOp();
}  // namespace detail

// Rounds to the nearest integer, ties to even. NaN, infinity or a result
// outside the signed 64-bit range raises EInvalidOp. Inline and without a
// rounding-mode switch: the date split calls it for every text it renders.
inline std::int64_t RoundToInt64(Extended value) {
    // Exactly the values whose rounded result fits: from -2^63 (nothing lies
    // between -2^63 - 1 and -2^63) up to below 2^63 - 0.5, which ties to 2^63.
    if (!(value >= -9223372036854775808.0L && value < 9223372036854775807.5L))
        detail::RaiseInvalidOp();
    // One x87 integer store: it rounds by the control word, which is always
    // to nearest, ties to even. The store pops the value, hence the clobber.
    std::int64_t result;
    __asm__("fistpll %0" : "=m"(result) : "t"(value) : "st");
    return result;
}

// Truncates toward zero; the same failures as RoundToInt64.
std::int64_t TruncToInt64(Extended value);

}  // namespace quendra
