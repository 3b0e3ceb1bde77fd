/*
 * Checks the extended-precision arithmetic helpers: which results raise a typed fault with its
 * German message, how values round, and what LoadFloatSettings does to the x87 unit. Faulting
 * calls run through ExpectFault, which also wants the sticky exception flags cleared afterwards,
 * since a flag left behind could be taken for a fault of the next computation. The settings tests
 * load a start state, call LoadFloatSettings, and then both read the control word back and compute
 * with it. That word belongs to a thread, so a new thread gets a test of its own.
 */
#include "quendra/extended.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <thread>

namespace quendra {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// The caller names Kind, and F is deduced from the lambda. An exception of another type passes the
// catch and fails the test through GoogleTest. A class derived from Kind would be caught as well,
// so the message narrows the match.
template <typename Kind, typename F>
void ExpectFault(F operation, const char* message) {
    try {
        operation();
        ADD_FAILURE() << "no fault raised";
    } catch (const Kind& e) {
        EXPECT_STREQ(e.what(), message);
    }
    // Inexact is left out because ordinary rounding sets it. The check also runs when no fault was
    // raised.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << "fault flags left set";
}

TEST(Extended, OverflowFaultsAtTheExtendedBound) {
    ExpectFault<EOverflow>([] { Add(kMax, kMax); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { Multiply(kMax, 2); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { Subtract(-kMax, kMax); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { Divide(kMax, 0.5L); }, "Gleitkommaüberlauf");
    EXPECT_EQ(Multiply(kMax, 1), kMax);
}

TEST(Extended, DivisionByZeroAndInvalidOperations) {
    ExpectFault<EZeroDivide>([] { Divide(1, 0); }, "Gleitkommadivision durch Null");
    ExpectFault<EZeroDivide>([] { Divide(-5, -0.0L); }, "Gleitkommadivision durch Null");
    ExpectFault<EInvalidOp>([] { Divide(0, 0); }, "Ungültige Gleitkommaoperation");
    ExpectFault<EInvalidOp>([] { Subtract(kInf, kInf); }, "Ungültige Gleitkommaoperation");
    ExpectFault<EInvalidOp>([] { Multiply(0, kInf); }, "Ungültige Gleitkommaoperation");
}

TEST(Extended, UnderflowAndDenormalsAreNoFault) {
    Extended smallest_normal = std::numeric_limits<Extended>::min();
    Extended denormal = Divide(smallest_normal, 1000);
    EXPECT_GT(denormal, 0);
    EXPECT_LT(denormal, smallest_normal);
    EXPECT_EQ(Multiply(denormal, 0.5L) >= 0, true);
    EXPECT_EQ(StoreDouble(1e-320L) > 0, true);  // a denormal double
    // 1e-400 is an ordinary Extended but less than half the smallest denormal double (about
    // 4.9e-324), so it rounds to zero without a fault.
    EXPECT_EQ(StoreDouble(1e-400L), 0.0);
}

TEST(Extended, ArithmeticIsExtendedWithTiesToEven) {
    // 2^64 + 1 is not representable: the 64-bit significand rounds it to even.
    Extended two64 = 18446744073709551616.0L;
    EXPECT_EQ(Add(two64, 1), two64);
    // Above 2^64 neighbours are 2 apart, so 2^64 + 3 lies midway between +2 and +4. In units of 2
    // these are 2^63 + 1 and 2^63 + 2, and the even one wins.
    EXPECT_EQ(Add(two64, 3), two64 + 4);
    // 2^63 + 1 is exact with 64 bits, not with 53.
    EXPECT_EQ(Subtract(Add(9223372036854775808.0L, 1), 9223372036854775808.0L), 1);
}

TEST(Extended, StoreDoubleOverflowsBeyondTheLargestDouble) {
    ExpectFault<EOverflow>([] { StoreDouble(1e309L); }, "Gleitkommaüberlauf");
    ExpectFault<EOverflow>([] { StoreDouble(-1e309L); }, "Gleitkommaüberlauf");
    EXPECT_EQ(StoreDouble(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
    // Just below the midpoint to the next (infinite) step rounds down to max.
    Extended below_midpoint =
        std::ldexp(2.0L - std::ldexp(1.0L, -53), 1023) - std::ldexp(1.0L, 960);
    EXPECT_EQ(StoreDouble(below_midpoint), std::numeric_limits<double>::max());
    // The midpoint itself is 2^1024 - 2^970. The tie goes to the even neighbour, 2^1024, which no
    // double can hold, hence the fault.
    ExpectFault<EOverflow>([] { StoreDouble(std::ldexp(2.0L - std::ldexp(1.0L, -53), 1023)); },
                           "Gleitkommaüberlauf");
    // The next computation after a fault runs normally.
    EXPECT_EQ(StoreDouble(Add(1, 2)), 3.0);
}

TEST(Extended, ConversionToInt64RoundsTiesToEvenOrTruncates) {
    struct Case {
        Extended value;
        std::int64_t rounded;
        std::int64_t truncated;
    };
    const Case cases[] = {
        {2.5L, 2, 2},
        {3.5L, 4, 3},
        {-2.5L, -2, -2},
        {-2.7L, -3, -2},
        {0.4999L, 0, 0},
        {-0.5L, 0, 0},
        {1e18L, 1000000000000000000, 1000000000000000000},
        {9223372036854775807.0L, INT64_MAX, INT64_MAX},
        {-9223372036854775808.0L, INT64_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(RoundToInt64(c.value), c.rounded);
        EXPECT_EQ(TruncToInt64(c.value), c.truncated);
    }
}

TEST(Extended, ConversionToInt64FailsOutsideItsRange) {
    const char* kMessage = "Ungültige Gleitkommaoperation";
    ExpectFault<EInvalidOp>([] { RoundToInt64(1e19L); }, kMessage);
    ExpectFault<EInvalidOp>([] { RoundToInt64(9223372036854775808.0L); }, kMessage);
    // 2^63 - 0.5 rounds to even, which is 2^63: outside.
    ExpectFault<EInvalidOp>([] { RoundToInt64(9223372036854775807.5L); }, kMessage);
    ExpectFault<EInvalidOp>([] { RoundToInt64(-9223372036854775809.0L); }, kMessage);
    ExpectFault<EInvalidOp>([] { RoundToInt64(std::numeric_limits<Extended>::quiet_NaN()); },
                            kMessage);
    ExpectFault<EInvalidOp>([] { TruncToInt64(-kInf); }, kMessage);
    // Truncation drops the .5 before the range counts, so the value that RoundToInt64 refuses is
    // accepted here.
    EXPECT_EQ(TruncToInt64(9223372036854775807.5L), INT64_MAX);
}

TEST(Extended, ErrorKindsFormTheirTree) {
    EOverflow overflow;
    // These bindings compile only if each class derives publicly from the next, so the tree is
    // checked before the test even runs.
    EMathError& math = overflow;
    EExternal& external = math;
    Exception& base = external;
    std::exception& std_base = base;
    EXPECT_STREQ(std_base.what(), "Gleitkommaüberlauf");
    EXPECT_STREQ(base.ClassName(), "EOverflow");
    EIntOverflow int_overflow;
    EXPECT_NE(dynamic_cast<EIntError*>(&int_overflow), nullptr);
    EXPECT_STREQ(int_overflow.what(), "Integerüberlauf");
    EXPECT_STREQ(EDivByZero().what(), "Division durch Null");
    EXPECT_STREQ(EUnderflow().what(), "Gleitkommaunterlauf");
    EXPECT_STREQ(EConvertError("x").ClassName(), "EConvertError");
}

// ---- LoadFloatSettings ------------------------------------------------------

unsigned short ReadControlWord() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void WriteControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

// What the unit computes after LoadFloatSettings, starting from `start`.
void ExpectSettingsInForce(unsigned short start) {
    WriteControlWord(start);
    // Inexact is masked in all the start words of the table below, so this leaves a flag for
    // LoadFloatSettings to clear and doesn't trap.
    std::feraiseexcept(FE_INEXACT);
    LoadFloatSettings();
    EXPECT_EQ(ReadControlWord(), 0x037F);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "flags left set";
    // volatile keeps the compiler from folding the sums and quotients, so the unit works them out
    // under the loaded control word.
    volatile Extended one = 1;
    volatile Extended zero = 0;
    // 1 + 2^-63 needs the 64-bit significand; 1 + 2^-64 + 2^-66 lies nearer
    // to 1 + 2^-63 than to 1, which only rounding to nearest (or up) gives.
    EXPECT_NE(one + 0x1p-63L, 1.0L);
    EXPECT_EQ(one + (0x1p-64L + 0x1p-66L), 1.0L + 0x1p-63L);
    EXPECT_EQ(-one - (0x1p-64L + 0x1p-66L), -1.0L - 0x1p-63L);  // not rounded up
    // Masked faults give their default results instead of a trap.
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_TRUE(std::isinf(one / zero));
    // The divisions above set the invalid and zero-divide flags. Left set, they would trap at a
    // later x87 instruction once a start word such as 0x0772 unmasks those faults.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Windows starts threads at 53-bit precision; other start states must not
// matter either: lower precision, another rounding, unmasked faults.
TEST(LoadFloatSettings, PutsEveryStartStateIntoTheSettings) {
    const unsigned short starts[] = {
        0x027F,  // 53-bit precision, to nearest
        0x007F,  // 24-bit precision
        0x0F7F,  // 64-bit precision, toward zero
        0x0B7F,  // 64-bit precision, upward
        0x0772,  // downward, invalid, zero-divide and overflow unmasked
    };
    for (const unsigned short start : starts) {
        SCOPED_TRACE(start);
        ExpectSettingsInForce(start);
    }
}

TEST(LoadFloatSettings, WorksOnAFreshThread) {
    // Passing in the word that the thread began with keeps its own start state. join() lets the
    // expectations finish before the test ends.
    std::thread([] { ExpectSettingsInForce(ReadControlWord()); }).join();
}

}  // namespace
}  // namespace quendra
