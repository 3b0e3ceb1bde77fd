// quendra-convert run as a process: arguments, standard input and locale in;
// standard output, standard error and exit status compared byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"
#include "help.h"
#include "locale_rows.h"
#include "quendra/conversions.h"
#include "quendra/regional_formats.h"

namespace quendra_convert_test {
namespace {

const std::string kGerman = "de_DE.UTF-8";
const std::string kUs = "en_US.UTF-8";

// Runs the program under test once. LC_ALL alone carries the locale, and the fixed TZ keeps the
// machine's time zone out of the results. The default read_at_most is npos, which no output size
// reaches, so standard output is read to its end. The input is only viewed and must live until the
// call returns.
TChildResult RunConvert(const std::string& locale, const std::vector<std::string>& args,
                        std::string_view input = {}, std::size_t read_at_most = std::string::npos) {
    TChildRun run;
    run.argv.push_back(QUENDRA_CONVERT_PATH);
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    run.environment = {"LC_ALL=" + locale, "TZ=UTC"};
    run.input = input;
    run.read_at_most = read_at_most;
    return RunChild(run);
}

// One run and what it must produce. The out text has one line for each conversion, an empty one
// where it failed, and err names the failures in the same order. The status is 0 when all went
// well, 1 when a conversion failed and 2 when the command line was refused, in which case out is
// empty.
struct TCase {
    const char* name;
    std::string locale;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void Check(const TCase& c) {
    // A row for another locale ends here without a failure or a skip mark, so one table can hold
    // rows for several locales and each process checks those it can run.
    if (!RunsHere(c.locale)) return;
    // Adds the row's name to a failed expectation, since all rows fail on the same three lines
    // below.
    SCOPED_TRACE(c.name);
    const TChildResult result = RunConvert(c.locale, c.args, c.input);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
}

const std::string kTry = "quendra-convert: try 'quendra-convert --help' for more information\n";

// Expected text for a refused command line. Unlike Argument and Line, it adds no full stop to the
// message, and the hint follows on a line of its own.
std::string Usage(const std::string& message) {
    return "quendra-convert: " + message + "\n" + kTry;
}

// Counts conversions from 1 and leaves options out: for -o xyz abc the failing text abc is
// argument 1. The full stop is added here, so messages are passed without one.
std::string Argument(int n, const std::string& message) {
    return "quendra-convert: argument " + std::to_string(n) + ": " + message + ".\n";
}

// The same form for batch input, where n is the line in standard input, counted from 1 with empty
// and failed lines included.
std::string Line(int n, const std::string& message) {
    return "quendra-convert: line " + std::to_string(n) + ": " + message + ".\n";
}

// The text goes in unchanged, blanks and non-ASCII characters included, since the program must
// quote what it was given and not a trimmed or scaled form.
std::string NoDecimal(const std::string& text) {
    return "'" + text + "' ist kein gültiger Gleitkommawert";
}

// The integer counterpart, for the date and time parts under --reverse; the offset there is still
// a decimal and fails with NoDecimal.
std::string NoInteger(const std::string& text) {
    return "'" + text + "' ist kein gültiger Integerwert";
}

// Unix to DateTime, with "," as separator, "dd.MM.yyyy" and "hh:mm:ss".
TEST(QuendraConvertProcess, ConvertsTimestamps) {
    // The base value 1105122190 is 66190 seconds past midnight of 7 January 2005, which is
    // 18:23:10 UTC, so an offset of 100 hours, 4 days and 4 hours, must show 11 January 22:23:10.
    // A fraction of 0,9994 counts as 999 ms and stays at :10, while 0,9996 makes 1000 ms and moves
    // on to :11. Options apply wherever they stand: in the US row 5.5 follows the first operand
    // and still shifts both. A minus before a digit or the locale's own separator starts a number,
    // not an option.
    const TCase cases[] = {
        {"offset",
         kGerman,
         {"-o", "1", "1105122190"},
         "",
         Regional("07.01.2005 19:23:10\n", "7.1.2005 19:23:10\n"),
         "",
         0},
        {"offset 0 by default",
         kGerman,
         {"1105122190"},
         "",
         Regional("07.01.2005 18:23:10\n", "7.1.2005 18:23:10\n"),
         "",
         0},
        {"midnight shows the date alone",
         kGerman,
         {"0"},
         "",
         Regional("01.01.1970\n", "1.1.1970\n"),
         "",
         0},
        {"negative operand", kGerman, {"-1"}, "", "31.12.1969 23:59:59\n", "", 0},
        {"32-bit limits",
         kGerman,
         {"2147483647", "-2147483648"},
         "",
         Regional("19.01.2038 03:14:07\n13.12.1901 20:45:52\n",
                  "19.1.2038 03:14:07\n13.12.1901 20:45:52\n"),
         "",
         0},
        {"year 10000",
         kGerman,
         {"253402300799", "253402300800"},
         "",
         Regional("31.12.9999 23:59:59\n01.01.10000\n", "31.12.9999 23:59:59\n1.1.10000\n"),
         "",
         0},
        {"fields, fractional offset",
         kGerman,
         {"-f", "--offset", "5,5", "1105122190"},
         "",
         Regional("7\t1\t2005\t23\t53\t10\t07.01.2005 23:53:10\n",
                  "7\t1\t2005\t23\t53\t10\t7.1.2005 23:53:10\n"),
         "",
         0},
        {"fields, negative offset",
         kGerman,
         {"--fields", "-o", "-5", "1105122190"},
         "",
         Regional("7\t1\t2005\t13\t23\t10\t07.01.2005 13:23:10\n",
                  "7\t1\t2005\t13\t23\t10\t7.1.2005 13:23:10\n"),
         "",
         0},
        {"offset -24 attached",
         kGerman,
         {"-fo-24", "1105122190"},
         "",
         Regional("6\t1\t2005\t18\t23\t10\t06.01.2005 18:23:10\n",
                  "6\t1\t2005\t18\t23\t10\t6.1.2005 18:23:10\n"),
         "",
         0},
        {"offset 100",
         kGerman,
         {"--offset=100", "-f", "1105122190"},
         "",
         Regional("11\t1\t2005\t22\t23\t10\t11.01.2005 22:23:10\n",
                  "11\t1\t2005\t22\t23\t10\t11.1.2005 22:23:10\n"),
         "",
         0},
        {"fractions of a second",
         kGerman,
         {"1105122190,5", "1105122190,9994", "1105122190,9996"},
         "",
         Regional("07.01.2005 18:23:10\n07.01.2005 18:23:10\n07.01.2005 18:23:11\n",
                  "7.1.2005 18:23:10\n7.1.2005 18:23:10\n7.1.2005 18:23:11\n"),
         "",
         0},
        {"before 30 December 1899",
         kGerman,
         {"-f", "-2209168800"},
         "",
         "29\t12\t1899\t22\t0\t0\t29.12.1899 22:00:00\n",
         "",
         0},
        {"regional form, US",
         kUs,
         {"1105122190", "-o", "5.5", "0"},
         "",
         Regional("01/07/2005 11:53:10 PM\n01/01/1970 05:30:00 AM\n",
                  "1/7/2005 11:53:10 PM\n1/1/1970 5:30:00 AM\n"),
         "",
         0},
        {"regional form, C",
         "C",
         {"1105122190"},
         "",
         Regional("01/07/05 18:23:10\n", "1/7/2005 6:23:10 PM\n"),
         "",
         0},
        {"operand after --",
         kGerman,
         {"--", "-1", "-x"},
         "",
         "31.12.1969 23:59:59\n\n",
         Argument(2, NoDecimal("-x")),
         1},
        {"regional separator after minus", kGerman, {"-,5"}, "", "31.12.1969 23:59:59\n", "", 0},
        {"US separator after minus", kUs, {"-.5"}, "", "12/31/1969 11:59:59 PM\n", "", 0},
        {"space after minus is an operand",
         kGerman,
         {"- 5"},
         "",
         "\n",
         Argument(1, NoDecimal("- 5")),
         1},
    };
    // Each row is a process of its own, so no setting carries over to the next, and Check uses
    // EXPECT, so a failing row does not stop the rest.
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, ReportsEachFailureOfTimestamps) {
    // The operand is judged before the offset: with -o xyz, a bad operand abc is the text named,
    // while good operands each get the complaint about xyz. The size of a value picks the error.
    // 1e16 seconds are 1e19 ms, more than the 9.22e18 a signed 64-bit count holds. An offset of
    // 1e4929 hours still reads as a number, but as 3.6e4932 seconds it passes the extended limit
    // of about 1.19e4932, so even an operand of 1 overflows. 1e5000 is past that limit as written
    // and counts as no number.
    const TCase cases[] = {
        {"empty text", kGerman, {""}, "", "\n", Argument(1, NoDecimal("")), 1},
        {"other separator",
         kGerman,
         {"1105122190.5"},
         "",
         "\n",
         Argument(1, NoDecimal("1105122190.5")),
         1},
        {"timestamp named before offset",
         kGerman,
         {"-o", "xyz", "abc"},
         "",
         "\n",
         Argument(1, NoDecimal("abc")),
         1},
        {"bad offset",
         kGerman,
         {"-o", "xyz", "1105122190", "0"},
         "",
         "\n\n",
         Argument(1, NoDecimal("xyz")) + Argument(2, NoDecimal("xyz")),
         1},
        {"overflow",
         kGerman,
         {"1e400", "-o", "1e4929", "1"},
         "",
         "\n\n",
         Argument(1, "Gleitkommaüberlauf") + Argument(2, "Gleitkommaüberlauf"),
         1},
        {"beyond the millisecond count",
         kGerman,
         {"1e16", "-1e16"},
         "",
         "\n\n",
         Argument(1, "Ungültige Gleitkommaoperation") +
             Argument(2, "Ungültige Gleitkommaoperation"),
         1},
        {"beyond the extended range",
         kGerman,
         {"1e5000"},
         "",
         "\n",
         Argument(1, NoDecimal("1e5000")),
         1},
        {"good operands around a bad one",
         kGerman,
         {"0", "x", "-1"},
         "",
         Regional("01.01.1970\n\n31.12.1969 23:59:59\n", "1.1.1970\n\n31.12.1969 23:59:59\n"),
         Argument(2, NoDecimal("x")),
         1},
        // Arguments reach the program as UTF-8 on every platform.
        {"non-ASCII text named as given",
         kGerman,
         {"12ä", "日本"},
         "",
         "\n\n",
         Argument(1, NoDecimal("12ä")) + Argument(2, NoDecimal("日本")),
         1},
    };
    for (const TCase& c : cases) Check(c);
}

// DateTime to Unix.
TEST(QuendraConvertProcess, ConvertsDatesBack) {
    // Operands are day, month, year, hour, minute and second, and the offset is subtracted:
    // 19:23:10 with offset 1 is 18:23:10 UTC, or 1105122190. An offset of 0,0001 hours is 0,36
    // seconds, hence the fraction ,64. The hour is not held to 0 to 23: hour 25 adds 90000 seconds
    // to midnight's 1105056000 and gives 1105146000, and hour -1 takes 3600 away. $10 is
    // hexadecimal for 16, thus 57600 seconds. The year wraps at 16 bits, so 67506 counts as 67506
    // - 65536 = 1970.
    const TCase cases[] = {
        {"offset 1",
         kGerman,
         {"-r", "-o", "1", "7", "1", "2005", "19", "23", "10"},
         "",
         "1105122190\n",
         "",
         0},
        {"offset 5,5",
         kGerman,
         {"--reverse", "--offset=5,5", "7", "1", "2005", "23", "53", "10"},
         "",
         "1105122190\n",
         "",
         0},
        {"epoch", kGerman, {"-r", "1", "1", "1970", "0", "0", "0"}, "", "0\n", "", 0},
        {"last day",
         kGerman,
         {"-r", "31", "12", "9999", "23", "59", "59"},
         "",
         "253402300799\n",
         "",
         0},
        {"before 1899, linear",
         kGerman,
         {"-r", "29", "12", "1899", "22", "0", "0"},
         "",
         "-2209168800\n",
         "",
         0},
        {"offset -1",
         kGerman,
         {"-r", "-o", "-1", "7", "1", "2005", "0", "0", "0"},
         "",
         "1105059600\n",
         "",
         0},
        {"offset 24",
         kGerman,
         {"-ro", "24", "7", "1", "2005", "0", "0", "0"},
         "",
         "1104969600\n",
         "",
         0},
        {"offset 0,1",
         kGerman,
         {"-r", "-o0,1", "7", "1", "2005", "0", "0", "0"},
         "",
         "1105055640\n",
         "",
         0},
        {"offset 0,0001",
         kGerman,
         {"-r", "-o", "0,0001", "7", "1", "2005", "19", "23", "10"},
         "",
         "1105125789,64\n",
         "",
         0},
        {"hour 25", kGerman, {"-r", "7", "1", "2005", "25", "0", "0"}, "", "1105146000\n", "", 0},
        {"hour -1", kGerman, {"-r", "7", "1", "2005", "-1", "0", "0"}, "", "1105052400\n", "", 0},
        {"hexadecimal hour",
         kGerman,
         {"-r", "7", "1", "2005", "$10", "0", "0"},
         "",
         "1105113600\n",
         "",
         0},
        {"offset 1e20",
         kGerman,
         {"-r", "-o", "1e20", "7", "1", "2005", "0", "0", "0"},
         "",
         "-3,59999999999999E23\n",
         "",
         0},
        {"year 67506 is 1970", kGerman, {"-r", "1", "1", "67506", "0", "0", "0"}, "", "0\n", "", 0},
        {"US separator",
         kUs,
         {"-r", "-o", "0.0001", "7", "1", "2005", "19", "23", "10"},
         "",
         "1105125789.64\n",
         "",
         0},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, ReportsEachFailureOfDates) {
    // The six operands make one date, so errors say argument 1 whichever part is bad, and the
    // quoted text tells which. A bad hour is named before a bad offset, as the timestamp is in the
    // other direction. 1900 is no leap year, being divisible by 100 but not by 400, so 29 February
    // passes as integers and fails only as a date. A trailing blank spoils an integer, whereas
    // ReadsUnitsExactly expects blanks around a decimal to be accepted.
    const TCase cases[] = {
        {"empty hour",
         kGerman,
         {"-r", "7", "1", "2005", "", "0", "0"},
         "",
         "\n",
         Argument(1, NoInteger("")),
         1},
        {"blank after the hour",
         kGerman,
         {"-r", "7", "1", "2005", "19 ", "0", "0"},
         "",
         "\n",
         Argument(1, NoInteger("19 ")),
         1},
        {"hour named before offset",
         kGerman,
         {"-r", "-o", "xyz", "7", "1", "2005", "abc", "0", "0"},
         "",
         "\n",
         Argument(1, NoInteger("abc")),
         1},
        {"other separator in offset",
         kGerman,
         {"-r", "-o", "1.5", "7", "1", "2005", "0", "0", "0"},
         "",
         "\n",
         Argument(1, NoDecimal("1.5")),
         1},
        {"offset overflow",
         kGerman,
         {"-r", "-o", "1e4929", "7", "1", "2005", "0", "0", "0"},
         "",
         "\n",
         Argument(1, "Gleitkommaüberlauf"),
         1},
        {"no such date",
         kGerman,
         {"-r", "29", "2", "1900", "0", "0", "0"},
         "",
         "\n",
         Argument(1, "Ungültiges Argument zum Codieren des Datums"),
         1},
        {"day no integer",
         kGerman,
         {"-r", "x", "2", "1900", "0", "0", "0"},
         "",
         "\n",
         Argument(1, NoInteger("x")),
         1},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, ReadsUnitsExactly) {
    // Auto picks the unit by size, with steps at 1e11, 1e14 and 1e17: 99999999999 is read as
    // seconds and lands in 5138, 100000000000 as ms and lands in 1973. Sign and leading zeros do
    // not count, so -000001105122190500 is ms, but the text with an exponent stays in seconds,
    // which sends 1105122190500e0 to the year 36989. 99999999999999999 us is 1 us short of a full
    // second and rounds up to 09:46:40,000. With --verbose the unit comes out before the error of
    // the same line, even for x.
    const TCase cases[] = {
        {"ms",
         kGerman,
         {"-u", "ms", "1105122190500"},
         "",
         Regional("07.01.2005 18:23:10\n", "7.1.2005 18:23:10\n"),
         "",
         0},
        {"us",
         kGerman,
         {"--unit=us", "-p", "hh:nn:ss,zzz", "1105122190500000"},
         "",
         "18:23:10,500\n",
         "",
         0},
        {"ns",
         kGerman,
         {"-uns", "-p", "hh:nn:ss,zzz", "1105122190500000000"},
         "",
         "18:23:10,500\n",
         "",
         0},
        // 1105122190,9996 s shows the next second, 1105122190,9994 s does not:
        // the fraction must survive the scaling exactly.
        {"ms fractions round once",
         kGerman,
         {"-u", "ms", "1105122190999,6", "1105122190999,4"},
         "",
         Regional("07.01.2005 18:23:11\n07.01.2005 18:23:10\n",
                  "7.1.2005 18:23:11\n7.1.2005 18:23:10\n"),
         "",
         0},
        {"ms with sign, spaces and exponent",
         kGerman,
         {"-u", "ms", "--", "-1,5e3", " 2e3 "},
         "",
         Regional("31.12.1969 23:59:58\n01.01.1970 00:00:02\n",
                  "31.12.1969 23:59:58\n1.1.1970 00:00:02\n"),
         "",
         0},
        {"ms error names the text as given",
         kGerman,
         {"-u", "ms", "1.5", "12x"},
         "",
         "\n\n",
         Argument(1, NoDecimal("1.5")) + Argument(2, NoDecimal("12x")),
         1},
        {"auto thresholds",
         kGerman,
         {"-u", "auto", "--verbose", "-p", "yyyy-mm-dd hh:nn:ss,zzz", "99999999999", "100000000000",
          "99999999999999", "100000000000000", "99999999999999999", "100000000000000000",
          "-000001105122190500", "1105122190500e0"},
         "",
         "5138-11-16 09:46:39,000\n1973-03-03 09:46:40,000\n5138-11-16 09:46:39,999\n"
         "1973-03-03 09:46:40,000\n5138-11-16 09:46:40,000\n1973-03-03 09:46:40,000\n"
         "1934-12-25 05:36:49,500\n36989-12-05 02:15:00,000\n",
         "quendra-convert: argument 1: unit s\nquendra-convert: argument 2: unit ms\n"
         "quendra-convert: argument 3: unit ms\nquendra-convert: argument 4: unit us\n"
         "quendra-convert: argument 5: unit us\nquendra-convert: argument 6: unit ns\n"
         "quendra-convert: argument 7: unit ms\nquendra-convert: argument 8: unit s\n",
         0},
        {"verbose names fixed units per line",
         kGerman,
         {"-u", "ms", "--verbose"},
         "1\nx\n",
         Regional("01.01.1970\n\n", "1.1.1970\n\n"),
         "quendra-convert: line 1: unit ms\nquendra-convert: line 2: unit ms\n" +
             Line(2, NoDecimal("x")),
         1},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, RendersPatterns) {
    // In these patterns nn gives the minutes and mm the month. AM/PM switches h to the 12-hour
    // clock: with offset 1 the time is 19:23 and shows as 7:23 PM. Text in single quotes is copied
    // as it stands, so the D of Day is not taken for a day field. Day and month names follow the
    // locale, here Freitag and Januar. An empty pattern counts as none given and falls back to the
    // regional form, not to an empty line.
    const TCase cases[] = {
        {"ISO form",
         kGerman,
         {"-p", "yyyy-mm-dd hh:nn:ss", "1105122190"},
         "",
         "2005-01-07 18:23:10\n",
         "",
         0},
        {"names",
         kGerman,
         {"--pattern=dddd, d. mmmm yyyy", "1105122190"},
         "",
         "Freitag, 7. Januar 2005\n",
         "",
         0},
        {"12-hour clock",
         kGerman,
         {"-p", "h:nn AM/PM", "-o", "1", "1105122190"},
         "",
         "7:23 PM\n",
         "",
         0},
        {"quoted text and separators",
         kUs,
         {"-p", "'Day' d/m", "1105122190"},
         "",
         "Day 7/1\n",
         "",
         0},
        {"the instant the fields show",
         kGerman,
         {"-p", "dd.mm.yyyy hh:nn:ss", "-2209168800"},
         "",
         "29.12.1899 22:00:00\n",
         "",
         0},
        {"empty pattern is the regional form",
         kGerman,
         {"-p", "", "1105122190"},
         "",
         Regional("07.01.2005 18:23:10\n", "7.1.2005 18:23:10\n"),
         "",
         0},
        {"non-ASCII text in the pattern is written as UTF-8",
         kGerman,
         {"-p", "yyyy-mm-dd 'Tag ä' '日時'", "1105122190"},
         "",
         "2005-01-07 Tag ä 日時\n",
         "",
         0},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, ConvertsBatchesLineByLine) {
    // With no operands, or a lone -, each input line is converted by itself. A second field
    // replaces --offset for that line only, as a seventh does under --reverse: 1 1 1970 0 0 0 with
    // -1 is one hour after the epoch, 3600. An empty line still has one field, the empty text, so
    // it fails but keeps its place, while empty input has no lines and succeeds. The bytes EF BB
    // BF are split from the digits after them because a C++ hex escape takes in every hex digit
    // that follows.
    const TCase cases[] = {
        {"good and bad lines stay aligned",
         kGerman,
         {},
         "1105122190\t1\nabc\n\n0\n1\t2\t3\n-1\n1\txyz\n",
         Regional("07.01.2005 19:23:10\n\n\n01.01.1970\n\n31.12.1969 23:59:59\n\n",
                  "7.1.2005 19:23:10\n\n\n1.1.1970\n\n31.12.1969 23:59:59\n\n"),
         Line(2, NoDecimal("abc")) + Line(3, NoDecimal("")) +
             Line(5, "expected 1 or 2 tab-separated fields, got 3") + Line(7, NoDecimal("xyz")),
         1},
        {"line offset replaces --offset",
         kGerman,
         {"-o", "1"},
         "1105122190\n1105122190\t-5\n",
         Regional("07.01.2005 19:23:10\n07.01.2005 13:23:10\n",
                  "7.1.2005 19:23:10\n7.1.2005 13:23:10\n"),
         "",
         0},
        {"CRLF, byte order mark, last line without break",
         kGerman,
         {"-"},
         "\xEF\xBB\xBF"
         "1105122190\r\n0\t1\r\n-1",
         Regional("07.01.2005 18:23:10\n01.01.1970 01:00:00\n31.12.1969 23:59:59\n",
                  "7.1.2005 18:23:10\n1.1.1970 01:00:00\n31.12.1969 23:59:59\n"),
         "",
         0},
        {"empty input", kGerman, {}, "", "", "", 0},
        {"a lone line break is one empty line", kGerman, {}, "\n", "\n", Line(1, NoDecimal("")), 1},
        {"byte order mark later is no mark",
         kGerman,
         {},
         "0\n\xEF\xBB\xBF"
         "0\n",
         Regional("01.01.1970\n\n", "1.1.1970\n\n"),
         Line(2, NoDecimal("\xEF\xBB\xBF"
                           "0")),
         1},
        {"fields",
         kGerman,
         {"-f"},
         "1105122190\t5,5\n",
         Regional("7\t1\t2005\t23\t53\t10\t07.01.2005 23:53:10\n",
                  "7\t1\t2005\t23\t53\t10\t7.1.2005 23:53:10\n"),
         "",
         0},
        {"reverse",
         kGerman,
         {"-r", "-o", "1"},
         "7\t1\t2005\t19\t23\t10\n7\t1\t2005\t0\t0\t0\t0\n1\t2\n29\t2\t1900\t0\t0\t0\n"
         "7\t1\t2005\t0\t0\t0\t0\t9\n\n",
         "1105122190\n1105056000\n\n\n\n\n",
         Line(3, "expected 6 or 7 tab-separated fields, got 2") +
             Line(4, "Ungültiges Argument zum Codieren des Datums") +
             Line(5, "expected 6 or 7 tab-separated fields, got 8") +
             Line(6, "expected 6 or 7 tab-separated fields, got 1"),
         1},
        {"reverse CRLF", kGerman, {"--reverse"}, "1\t1\t1970\t0\t0\t0\t-1\r\n", "3600\n", "", 0},
        // Standard input is bytes: Ctrl+Z ends no input, no text is recoded.
        {"Ctrl+Z is a byte like any other",
         kGerman,
         {},
         "0\n\x1A\n-1\n",
         Regional("01.01.1970\n\n31.12.1969 23:59:59\n", "1.1.1970\n\n31.12.1969 23:59:59\n"),
         Line(2, NoDecimal("\x1A")),
         1},
        {"non-ASCII line named as given",
         kGerman,
         {},
         "日本\r\nä",
         "\n\n",
         Line(1, NoDecimal("日本")) + Line(2, NoDecimal("ä")),
         1},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, RejectsCommandLinesThatCannotRun) {
    // Refusal comes before any conversion: out stays empty even where a good operand such as 1 is
    // present. What counts as an option depends on the locale: -.5 is refused as '-.' in German,
    // where the comma is the separator, yet it is a number in the US row of ConvertsTimestamps.
    // Joined short options are taken apart, so -rf is a conflict of two options, and conflicts are
    // reported under the long names even when short ones were typed. A missing value is reported
    // under the name as typed.
    const TCase cases[] = {
        {"unknown short option", kGerman, {"-x"}, "", "", Usage("unknown option '-x'"), 2},
        {"unknown long option",
         kGerman,
         {"--bogus", "1"},
         "",
         "",
         Usage("unknown option '--bogus'"),
         2},
        {"minus and the other separator",
         kGerman,
         {"-.5"},
         "",
         "",
         Usage("unknown option '-.'"),
         2},
        {"missing value", kGerman, {"1", "-o"}, "", "", Usage("option '-o' needs a value"), 2},
        {"missing long value",
         kGerman,
         {"--pattern"},
         "",
         "",
         Usage("option '--pattern' needs a value"),
         2},
        {"unknown unit",
         kGerman,
         {"-u", "week", "1"},
         "",
         "",
         Usage("invalid unit 'week' (use s, ms, us, ns or auto)"),
         2},
        {"flag with a value",
         kGerman,
         {"--fields=1"},
         "",
         "",
         Usage("option '--fields' takes no value"),
         2},
        {"now with an operand",
         kGerman,
         {"--now", "5"},
         "",
         "",
         Usage("option '--now' takes no operands"),
         2},
        {"now with an offset",
         kGerman,
         {"--now", "-o", "1"},
         "",
         "",
         Usage("option '--now' cannot be combined with '--offset'"),
         2},
        {"reverse with fields",
         kGerman,
         {"-rf"},
         "",
         "",
         Usage("option '--reverse' cannot be combined with '--fields'"),
         2},
        {"reverse with unit",
         kGerman,
         {"-r", "-u", "ms"},
         "",
         "",
         Usage("option '--reverse' cannot be combined with '--unit'"),
         2},
        {"fields with pattern",
         kGerman,
         {"-f", "-p", "d", "1"},
         "",
         "",
         Usage("option '--fields' cannot be combined with '--pattern'"),
         2},
        {"reverse with three operands",
         kGerman,
         {"-r", "1", "2", "3"},
         "",
         "",
         Usage("option '--reverse' takes six operands (DAY MONTH YEAR HOUR MINUTE SECOND), got 3"),
         2},
        {"standard input beside operands",
         kGerman,
         {"-", "1"},
         "",
         "",
         Usage("'-' (standard input) cannot be combined with other operands"),
         2},
    };
    for (const TCase& c : cases) Check(c);
}

TEST(QuendraConvertProcess, PrintsHelpAndVersion) {
    const std::string help(quendra_convert::HelpText());
    const std::string version(quendra_convert::VersionText());
    // Both texts are built in the test process and must equal what the child prints on standard
    // output. The -h row also fixes an order of precedence: -r with -f is refused with status 2 on
    // its own, but beside -h the help wins and the status is 0.
    const TCase cases[] = {
        {"--help", kGerman, {"--help"}, "", help, "", 0},
        {"-h beside other options", kGerman, {"-r", "-h", "-f"}, "", help, "", 0},
        {"--version", kGerman, {"--version"}, "", version, "", 0},
    };
    for (const TCase& c : cases) Check(c);
    // The rows above only compare the child with VersionText; this check pins the wording itself,
    // which could otherwise change in both places at once.
    EXPECT_EQ(version, "quendra-convert " QUENDRA_VERSION "\n");
    // The help names every option and the auto rule's consequence.
    for (const char* text : {"--offset", "--fields", "--pattern", "--unit", "--reverse", "--now",
                             "--verbose", "--version", "before\nMarch 1973"}) {
        // The line break is part of the searched text, so rewrapping that help paragraph fails
        // here. The month follows from the auto threshold: 100000000000 ms after the epoch is 3
        // March 1973, and smaller numbers are read as seconds.
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

TEST(QuendraConvertProcess, NowIsTheSystemsUnixTime) {
    if (!RunsHere(kGerman)) GTEST_SKIP() << "runs where the German rows do";
    using std::chrono::system_clock;
    // Rounds down to whole seconds, the unit --now prints, so a run within a single second gives
    // the same number three times.
    const auto seconds = [] {
        return std::chrono::floor<std::chrono::seconds>(system_clock::now())
            .time_since_epoch()
            .count();
    };
    // The child reads the clock between this reading and the one after it, so its value must lie
    // between the two, ends included, however long the start takes.
    const std::int64_t before = seconds();
    const TChildResult result = RunConvert(kGerman, {"--now"});
    const std::int64_t after = seconds();
    // ASSERT stops the test at once: back() needs a non-empty string, and std::stoll throws on
    // text that does not start with a number.
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    ASSERT_FALSE(result.out.empty());
    ASSERT_EQ(result.out.back(), '\n');
    const std::int64_t now = std::stoll(result.out);
    // std::stoll stops at the first character that is no digit, so the number is written back and
    // compared. That catches a fraction, a leading zero or a second line, which the parse alone
    // would let pass.
    EXPECT_EQ(std::to_string(now) + "\n", result.out);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Many lines, far more than one buffer holds, some of them bad: every input
// line has its output line in place, each the window's text.
TEST(QuendraConvertProcess, LongBatchLosesNoLine) {
    if (!RunsHere(kGerman)) GTEST_SKIP() << "runs where the German rows do";
    // The expected text is made in this process by ConvertTimestampToDate, so the settings here
    // must match what the child takes from the German locale.
    quendra::RegionalFormats.DecimalSeparatorChar = ',';
    quendra::RegionalFormats.DateSeparatorChar = '.';
    quendra::RegionalFormats.ShortDatePattern = Regional("dd.MM.yyyy", "d.M.yyyy");
    quendra::RegionalFormats.LongTimePattern = "hh:mm:ss";
    std::string input, expected, expected_err;
    int failures = 0;
    for (std::int64_t i = 0; i < 60000; ++i) {
        // Scatters the values from -100000000000 to just under 300000000000 without a random
        // source, so each run has the same input. i = 0 gives -100000000000, and i = 1 gives
        // 829348951 - 100000000000 = -99170651049. The largest product, about 5e13, fits in 64
        // bits.
        const std::int64_t timestamp = (i * 7919 * 104729) % 400000000000 - 100000000000;
        std::string text = std::to_string(timestamp);
        // Every 97th line is made unreadable, starting with the first: i = 0, 97 and so on to
        // 59946, 619 lines in all, enough for the check on failures at the end.
        if (i % 97 == 0) text += "x";
        // Odd rows end in CRLF and even ones in LF. The CR is not part of text, so it must not
        // show up in an error message either.
        input += text + (i % 2 ? "\r\n" : "\n");
        if (i % 97 == 0) {
            expected += "\n";
            expected_err += Line(static_cast<int>(i + 1), NoDecimal(text));
            ++failures;
        } else {
            // Element 6 follows the six numeric fields, as in the rows with -f, and holds the
            // regional text that a plain run prints.
            expected += quendra::ConvertTimestampToDate(text, "0")[6] + "\n";
        }
    }
    const TChildResult result = RunConvert(kGerman, {}, input);
    EXPECT_EQ(result.status, 1);
    // Comparing inside EXPECT_TRUE keeps a failure to this short message; EXPECT_EQ would print
    // from both texts, each about a megabyte long.
    EXPECT_TRUE(result.out == expected) << "output differs";
    EXPECT_EQ(result.err, expected_err);
    EXPECT_GT(failures, 600);
}

// `| head -c N`: the reader goes away; the program ends quietly and soon.
TEST(QuendraConvertProcess, EndsQuietlyWhenTheReaderGoesAway) {
    if (!RunsHere(kGerman)) GTEST_SKIP() << "runs where the German rows do";
    std::string input;
    // About 2.7 MB of input, which makes several megabytes of output: far more than a pipe holds,
    // so the program still has much to write when the reader closes.
    for (int i = 0; i < 400000; ++i) input += std::to_string(i) + "\n";
    const TChildResult result = RunConvert(kGerman, {}, input, 100);
    // On POSIX the child starts with the default action for SIGPIPE, and death by that signal
    // would read as 128 + 13 = 141, so 0 means the program ended by itself.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The reader closes after the read that reaches 100 bytes, and one read may bring far more, so
    // the size has only a lower bound.
    EXPECT_GE(result.out.size(), 100u);
    // Timestamp 0 is midnight and shows the date alone; 1 shows a time as well, hence the space
    // that ends this prefix. Its 22 characters at most lie well within the 100 bytes.
    const std::string start = Regional("01.01.1970\n01.01.1970 ", "1.1.1970\n1.1.1970 ");
    EXPECT_EQ(result.out.substr(0, start.size()), start);
}

}  // namespace
}  // namespace quendra_convert_test
