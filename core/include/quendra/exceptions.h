// Error kinds of Quendra.
//
// Every failure is raised as one of these. `what()` is the UTF-8 message the
// user sees; the fault kinds carry fixed German texts, the others a message
// formatted where the failure is found. `ClassName()` is the kind's name as
// the fallback error box prints it.
//
//   Exception
//   +- EConvertError              a text that is no number / an invalid date
//   +- EAbort                     silent: never shown
//   +- EExternal
//      +- EMathError
//      |  +- EInvalidOp           "Ungültige Gleitkommaoperation"
//      |  +- EZeroDivide          "Gleitkommadivision durch Null"
//      |  +- EOverflow            "Gleitkommaüberlauf"
//      |  +- EUnderflow           "Gleitkommaunterlauf"
//      +- EIntError
//         +- EDivByZero           "Division durch Null"
//         +- EIntOverflow         "Integerüberlauf"
#pragma once

#include <exception>
#include <string>

namespace quendra {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // The whole message; unlike what(), not cut at a NUL byte that a rejected
    // text may carry.
    const std::string& Message() const noexcept { return message_; }
    virtual const char* ClassName() const noexcept { return "Exception"; }

  private:
    std::string message_;
};

#define QUENDRA_ERROR_KIND(Kind, Parent)                                  \
    class Kind : public Parent {                                          \
      public:                                                             \
        using Parent::Parent;                                             \
        const char* ClassName() const noexcept override { return #Kind; } \
    }

// A kind whose message is fixed: constructing it without text gives that text.
#define QUENDRA_FAULT_KIND(Kind, Parent, Text)                            \
    class Kind : public Parent {                                          \
      public:                                                             \
        Kind() : Parent(Text) {}                                          \
        const char* ClassName() const noexcept override { return #Kind; } \
    }

QUENDRA_ERROR_KIND(EConvertError, Exception);
QUENDRA_ERROR_KIND(EAbort, Exception);
QUENDRA_ERROR_KIND(EExternal, Exception);
QUENDRA_ERROR_KIND(EMathError, EExternal);
QUENDRA_ERROR_KIND(EIntError, EExternal);
QUENDRA_FAULT_KIND(EInvalidOp, EMathError, "Ungültige Gleitkommaoperation");
QUENDRA_FAULT_KIND(EZeroDivide, EMathError, "Gleitkommadivision durch Null");
QUENDRA_FAULT_KIND(EOverflow, EMathError, "Gleitkommaüberlauf");
QUENDRA_FAULT_KIND(EUnderflow, EMathError, "Gleitkommaunterlauf");
QUENDRA_FAULT_KIND(EDivByZero, EIntError, "Division durch Null");
QUENDRA_FAULT_KIND(EIntOverflow, EIntError, "Integerüberlauf");

#undef QUENDRA_ERROR_KIND
#undef QUENDRA_FAULT_KIND

}  // namespace quendra
