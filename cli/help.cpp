/*
 * Supplies two fixed texts as views of string literals, so nothing is built or allocated at run
 * time and the views stay valid for the whole run. The version line is joined by the compiler from
 * adjacent literals, which works only while QUENDRA_VERSION expands to a quoted string. Both texts
 * end with a line break of their own.
 */
#include "help.h"

namespace quendra_convert {

// The text repeats facts that other code decides, so change them together. The defaults (offset 0,
// seconds, regional form) are the initial values in TOptions, the column order of --fields is that
// of kFieldPatterns in converter.cpp, and the six or seven fields of --reverse are what
// TConverter::Convert accepts. The March 1973 remark follows from the digit count: the smallest
// 12-digit value, 100000000000 ms, is 100000000 s, which falls on 3 March 1973.
std::string_view HelpText() {
    // In a raw literal, line breaks, indentation and backslashes reach the user exactly as typed,
    // and a comment placed inside would be printed. The text starts right behind the opening
    // parenthesis to avoid a blank first line. A closing parenthesis directly followed by a double
    // quote ends the literal, so help wording must not contain that pair unless a delimiter is
    // added at both ends.
    return R"(Usage: quendra-convert [OPTIONS] [TIMESTAMP...]
       quendra-convert --reverse [OPTIONS] [DAY MONTH YEAR HOUR MINUTE SECOND]
       quendra-convert --now

Converts Unix timestamps (seconds since 1970-01-01 00:00:00 UTC, whole or
fractional, of either sign) to dates and times and back, exactly as the
Quendra window does: the same digits, the same regional forms and the same
German error messages.

Each TIMESTAMP gives one output line: the date and time in the regional form
of the user's locale (LC_ALL, LC_TIME, LC_NUMERIC, LANG). With no TIMESTAMP,
or "-", every line of standard input is one conversion: TIMESTAMP or
TIMESTAMP<TAB>OFFSET; with --reverse DAY<TAB>MONTH<TAB>YEAR<TAB>HOUR<TAB>
MINUTE<TAB>SECOND, optionally followed by <TAB>OFFSET. Every input line gives
exactly one output line, an empty one when it fails.

Options:
  -o, --offset HOURS    hours by which local time is ahead of UTC (default 0);
                        any number, fractions such as 5.5 included
  -f, --fields          day, month, year, hour, minute, second and the whole
                        date and time, separated by tabs
  -p, --pattern PATTERN the instant after PATTERN (see below)
  -u, --unit UNIT       unit of the timestamps read: s (default), ms, us, ns
                        or auto; the value is exact, 1105122190500 ms is
                        1105122190.5 s; not with --reverse or --now
  -r, --reverse         convert day, month, year, hour, minute and second
                        (and the offset) to the timestamp
      --now             print the current Unix time in whole seconds
      --verbose         name the unit of each timestamp on standard error
  -h, --help            print this help
      --version         print the version
  --                    end of options; an argument of "-" followed by a
                        digit, the decimal separator or a space is always an
                        operand, so negative timestamps need no "--"

Numbers use the regional decimal separator only ("5,5" in a German locale).

--unit auto counts the digits of the whole part, without sign and leading
zeros: up to 11 seconds, 12 to 14 milliseconds, 15 to 17 microseconds, 18 and
more nanoseconds; a text with an exponent is seconds. Milliseconds before
March 1973 (fewer than 12 digits) are therefore read as seconds.

Patterns: letter runs are replaced, anything else is copied.
  d dd        day of month (dd: two digits)     ddd dddd  weekday name
  m mm        month (after h: minutes)          mmm mmmm  month name
  yy yyyy     year in two / at least four digits
  h hh        hour                              n nn      minute
  s ss        second                            z zzz     millisecond
  AM/PM A/P   12-hour clock with these letters  ampm      regional markers
  c           short date, then the long time unless it is midnight
  ddddd       regional short date               dddddd    regional long date
  t tt        regional short / long time
  / :         the regional date / time separator
  "text" 'text'  copied as it is
Example: quendra-convert -p "yyyy-mm-dd hh:nn:ss" 1105122190

Exit status: 0 when every conversion succeeded, 1 when any failed (each
failure is reported on standard error as "quendra-convert: line N: message."
or "argument N"), 2 for a command line that cannot be run: an unknown option,
a missing or invalid value, or options that do not go together (--now with
any but --verbose, --reverse with --fields, --pattern or --unit, --fields with
--pattern).
)";
}

// QUENDRA_VERSION comes from the build.
std::string_view VersionText() { return "quendra-convert " QUENDRA_VERSION "\n"; }

}  // namespace quendra_convert
