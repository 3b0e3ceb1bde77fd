/*
 * Defines the table of operations that the benchmark programs run by index or by name. Core
 * operations come first, followed in the same order by the C library baselines they are compared
 * with. Each takes a call number and picks its input by remainder, so a pair sees matching inputs
 * on the same call. Inputs are built once, on first use, and shared after that. The set-up
 * function of an entry writes the global RegionalFormats and has to run before the operation,
 * because the core reads its separators and patterns from there.
 */
#include "core_operations.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "quendra/conversions.h"
#include "quendra/date_time_text.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace quendra::bench {

namespace {

// Negative, fractional, far-future and one instant in every month.
const std::vector<std::string>& TimestampTexts() {
    // A function-local static is built on the first call only; the lambda lets the finished vector
    // be const. Later calls return the same object, so references to it stay valid.
    static const std::vector<std::string> texts = [] {
        // Fractions carry a comma to match the decimal separator set by UseGermanFormats.
        std::vector<std::string> t = {"-2147483648",    "-1",           "0",
                                      "1105122190,5",   "253402300799", "-62135596800",
                                      "1700000000,999", "4102444800"};
        // Starts at 2005-01-01 01:02:03 UTC and steps by 31 days (2678400 s). The drift stays
        // small enough to hit each month once: step 1 is 1 February, step 2 is 4 March, step 11 is
        // 8 December.
        for (int month = 0; month < 12; ++month)
            t.push_back(std::to_string(1104537600 + month * 2678400 + 3723));
        return t;
    }();
    return texts;
}

const std::vector<long double>& TimestampValues() {
    static const std::vector<long double> values = [] {
        std::vector<long double> v;
        for (const std::string& text : TimestampTexts()) {
            std::string dotted = text;
            // In the C locale strtold stops at a comma, so "1105122190,5" would lose its fraction.
            for (char& c : dotted)
                if (c == ',') c = '.';
            v.push_back(std::strtold(dotted.c_str(), nullptr));
        }
        return v;
    }();
    return values;
}

// The same instants as values to split: TDateTime for the core, time_t for
// the C library. Converted here, outside the timed calls, so that neither
// side times the conversion of its input (an extended division on the one,
// a truncating store with two control-word loads on the other).
const std::vector<double>& DateTimeValues() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        // Seconds become days, shifted by the 25569 days from 1899-12-30 to 1970-01-01. For
        // example, 0 gives 25569, and 1105122190.5 gives about 38359.766, which is 2005-01-07 at
        // 18:23:10.5.
        for (long double seconds : TimestampValues())
            v.push_back(static_cast<double>(seconds / 86400 + 25569));
        return v;
    }();
    return values;
}

const std::vector<std::time_t>& UnixTimes() {
    static const std::vector<std::time_t> times = [] {
        std::vector<std::time_t> t;
        // The cast drops the fraction: 1700000000.999 becomes 1700000000.
        for (long double seconds : TimestampValues())
            t.push_back(static_cast<std::time_t>(seconds));
        return t;
    }();
    return times;
}

struct DateInput {
    std::string day, month, year, hour, minute, second;
};

const std::vector<DateInput>& DateInputs() {
    static const std::vector<DateInput> inputs = [] {
        std::vector<DateInput> d = {{"1", "1", "1", "0", "0", "0"},
                                    {"29", "12", "1899", "22", "0", "0"},
                                    {"31", "12", "9999", "23", "59", "59"}};
        // Days run from 11 to 22 along with the months, so every date exists; the first is
        // 11.1.2005 19:23:10.
        for (int month = 1; month <= 12; ++month)
            d.push_back(
                {std::to_string(month + 10), std::to_string(month), "2005", "19", "23", "10"});
        return d;
    }();
    return inputs;
}

// At 15 significant digits these cover both notations of "%.15Lg": 0.0001234 stays in fixed form,
// while -1.5e-7 and 3.6e23 take an exponent. 1/3 and the 18-digit value have to be rounded.
const long double kDecimalValues[] = {1.0L / 3, -2.5L,      1105125789.64L, 1.23456789012345678e17L,
                                      -1.5e-7L, 9.97e-206L, 0.0001234L,     3.6e23L};

const std::string kDecimalText = "-1234567890.12345678";  // 20 characters

void ConvertTimestampToDate(std::size_t i) {
    const auto& texts = TimestampTexts();
    auto result = quendra::ConvertTimestampToDate(texts[i % texts.size()], "1");
    benchmark::DoNotOptimize(result);
}

void GmtimeStrftime7(std::size_t i) {
    static const char* const kFormats[7] = {
        "%-d", "%-m", "%Y", "%-H", "%-M", "%-S", "%d.%m.%Y %H:%M:%S"};
    const auto& times = UnixTimes();
    // The added hour matches the "1" that ConvertTimestampToDate passes. Input 1105122190 thus
    // gives 7, 1, 2005, 19, 23, 10 and "07.01.2005 19:23:10"; the "-" in a format drops the
    // leading zero.
    std::time_t t = times[i % times.size()] + 3600;
    std::tm parts;
    gmtime_r(&t, &parts);
    std::array<std::string, 7> texts;
    char buffer[64];
    for (int k = 0; k < 7; ++k) {
        std::size_t n = std::strftime(buffer, sizeof buffer, kFormats[k], &parts);
        texts[static_cast<std::size_t>(k)].assign(buffer, n);
    }
    benchmark::DoNotOptimize(texts);
}

void ConvertDateToTimestamp(std::size_t i) {
    const DateInput& d = DateInputs()[i % DateInputs().size()];
    // The comma in "5,5" relies on UseGermanFormats having run.
    auto text =
        quendra::ConvertDateToTimestamp(d.day, d.month, d.year, d.hour, d.minute, d.second, "5,5");
    benchmark::DoNotOptimize(text);
}

void TimegmSnprintf(std::size_t i) {
    const DateInput& d = DateInputs()[i % DateInputs().size()];
    // Zeroing matters because timegm also looks at fields that are not set below.
    std::tm parts{};
    parts.tm_mday = std::atoi(d.day.c_str());
    // tm_mon counts from 0 and tm_year from 1900, so month 1 is stored as 0 and year 2005 as 105.
    parts.tm_mon = std::atoi(d.month.c_str()) - 1;
    parts.tm_year = std::atoi(d.year.c_str()) - 1900;
    parts.tm_hour = std::atoi(d.hour.c_str());
    parts.tm_min = std::atoi(d.minute.c_str());
    parts.tm_sec = std::atoi(d.second.c_str());
    // Subtracts the same 5.5 hours (19800 s) as the core call. For 11.1.2005 19:23:10, 1105471390
    // becomes 1105451590. The largest input still has only 12 digits, so "%.15Lg" prints it whole,
    // without an exponent.
    long double seconds = static_cast<long double>(timegm(&parts)) - 5.5L * 3600;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", seconds);
    std::string text(buffer, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(text);
}

// The call number is unused here and in Strtold: both parse the same text every time.
void ParseDecimal(std::size_t) { benchmark::DoNotOptimize(quendra::ParseDecimal(kDecimalText)); }

void Strtold(std::size_t) { benchmark::DoNotOptimize(std::strtold(kDecimalText.c_str(), nullptr)); }

void DecimalToText(std::size_t i) {
    benchmark::DoNotOptimize(quendra::DecimalToText(kDecimalValues[i % std::size(kDecimalValues)]));
}

void SnprintfLg(std::size_t i) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%.15Lg",
                          kDecimalValues[i % std::size(kDecimalValues)]);
    std::string text(buffer, static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(text);
}

void DateTimeToText(std::size_t i) {
    const auto& values = DateTimeValues();
    benchmark::DoNotOptimize(quendra::DateTimeToText("", values[i % values.size()]));
}

// The same text from the same instant: split it, then format it.
void GmtimeStrftime(std::size_t i) {
    const auto& times = UnixTimes();
    // No hour is added, unlike in GmtimeStrftime7.
    std::time_t t = times[i % times.size()];
    std::tm parts;
    gmtime_r(&t, &parts);
    char buffer[64];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &parts);
    std::string text(buffer, n);
    benchmark::DoNotOptimize(text);
}

// The German profile: decimal comma, "dd.MM.yyyy", "hh:mm:ss".
void UseGermanFormats() {
    // Resets everything first, since operations in one process share this global and an earlier
    // set-up may have left the decimal point in it.
    quendra::RegionalFormats = quendra::TRegionalFormats{};
    quendra::RegionalFormats.DecimalSeparatorChar = ',';
    quendra::RegionalFormats.DateSeparatorChar = '.';
    quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
    quendra::RegionalFormats.LongTimePattern = "hh:mm:ss";
}

// The number texts of ParseDecimal and DecimalToText use the decimal point.
void UseDecimalPoint() {
    // Must come before the separator is set, because it replaces the whole structure.
    UseGermanFormats();
    quendra::RegionalFormats.DecimalSeparatorChar = '.';
}

// Each entry holds name, operation and set-up. core_calls runs the first entry whose name matches,
// so names must be unique.
const Operation kOperations[] = {
    {"ConvertTimestampToDate", ConvertTimestampToDate, UseGermanFormats},
    {"ConvertDateToTimestamp", ConvertDateToTimestamp, UseGermanFormats},
    {"ParseDecimal", ParseDecimal, UseDecimalPoint},
    {"DecimalToText", DecimalToText, UseDecimalPoint},
    {"DateTimeToText", DateTimeToText, UseGermanFormats},
    {"Baseline_GmtimeStrftime7", GmtimeStrftime7, UseGermanFormats},
    {"Baseline_TimegmSnprintf", TimegmSnprintf, UseGermanFormats},
    {"Baseline_Strtold", Strtold, UseGermanFormats},
    {"Baseline_SnprintfLg", SnprintfLg, UseGermanFormats},
    {"Baseline_GmtimeStrftime", GmtimeStrftime, UseGermanFormats},
};

}  // namespace

// The table is static: callers do not own it and may keep pointers to its entries, as core_bench
// does until its benchmarks have run.
const Operation* Operations(std::size_t& count) {
    count = std::size(kOperations);
    return kOperations;
}

}  // namespace quendra::bench
