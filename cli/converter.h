// One conversion of quendra-convert: the texts of one operand or one batch
// line in, the text of one output line out.
//
// Timestamp mode takes TIMESTAMP or TIMESTAMP, OFFSET and writes the whole
// date and time in the regional form, the seven texts of the window's "Unix to
// DateTime" separated by tabs (--fields), or the instant after a pattern of
// the user's (--pattern). Reverse mode takes DAY, MONTH, YEAR, HOUR, MINUTE,
// SECOND and optionally OFFSET and writes the timestamp. A missing offset is
// the --offset text.
#pragma once

#include <cstddef>
#include <string>

#include "options.h"
#include "quendra/exceptions.h"
#include "units.h"

namespace quendra_convert {

// A batch line with the wrong number of tab-separated fields; the message is
// English and names the count.
class EFieldCountError : public quendra::Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EFieldCountError"; }
};

class TConverter {
  public:
    static constexpr std::size_t kMaxFields = 7;

    explicit TConverter(const TOptions& options);

    // Appends the result of the conversion of fields[0, count) to `out`; on
    // failure raises the core's error (or EFieldCountError) and appends
    // nothing. `count` may exceed kMaxFields; the fields beyond are not read.
    void Convert(const std::string* fields, std::size_t count, std::string& out);

    // The unit a timestamp text is read in (seconds in reverse mode).
    TUnit UnitOf(const std::string& timestamp) const;

  private:
    void ConvertTimestamp(const std::string& timestamp, const std::string* offset,
                          std::string& out);
    void ConvertDate(const std::string* fields, const std::string& offset, std::string& out);
    long double DefaultOffsetHours() const;

    const TOptions& options_;
    // The --offset text parsed once; when it is no number it is parsed again
    // where it is needed, to fail there with the core's message.
    bool default_offset_valid_ = false;
    long double default_offset_hours_ = 0;
};

}  // namespace quendra_convert
