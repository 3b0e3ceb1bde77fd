// The core's hot operations, each beside the C library call it would otherwise
// be replaced with, over the same fixed spread of inputs. Compare each pair as
// a ratio: the machines are shared and absolute times drift.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "quendra/conversions.h"
#include "quendra/date_time_text.h"
#include "quendra/number_text.h"
#include "quendra/regional_formats.h"

namespace {

// Negative, fractional, far-future and one instant in every month.
const std::vector<std::string>& TimestampTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t = {"-2147483648",    "-1",           "0",
                                      "1105122190,5",   "253402300799", "-62135596800",
                                      "1700000000,999", "4102444800"};
        for (int month = 0; month < 12; ++month)
            t.push_back(std::to_string(1104537600 + month * 2678400 + 3723));
        return t;
    }();
    return texts;
}

std::vector<long double> TimestampValues() {
    std::vector<long double> values;
    for (const std::string& text : TimestampTexts()) {
        std::string dotted = text;
        for (char& c : dotted)
            if (c == ',') c = '.';
        values.push_back(std::strtold(dotted.c_str(), nullptr));
    }
    return values;
}

void UseGermanFormats() {
    quendra::RegionalFormats = quendra::TRegionalFormats{};
    quendra::RegionalFormats.DecimalSeparatorChar = ',';
    quendra::RegionalFormats.DateSeparatorChar = '.';
    quendra::RegionalFormats.ShortDatePattern = "dd.MM.yyyy";
    quendra::RegionalFormats.LongTimePattern = "hh:mm:ss";
}

void BM_ConvertTimestampToDate(benchmark::State& state) {
    UseGermanFormats();
    const auto& texts = TimestampTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = quendra::ConvertTimestampToDate(texts[i], "1");
        benchmark::DoNotOptimize(result);
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_ConvertTimestampToDate);

void BM_Baseline_GmtimeStrftime7(benchmark::State& state) {
    const auto values = TimestampValues();
    static const char* const kFormats[7] = {
        "%-d", "%-m", "%Y", "%-H", "%-M", "%-S", "%d.%m.%Y %H:%M:%S"};
    std::size_t i = 0;
    for (auto _ : state) {
        std::time_t t = static_cast<std::time_t>(values[i]) + 3600;
        std::tm parts;
        gmtime_r(&t, &parts);
        std::array<std::string, 7> texts;
        char buffer[64];
        for (int k = 0; k < 7; ++k) {
            std::size_t n = std::strftime(buffer, sizeof buffer, kFormats[k], &parts);
            texts[k].assign(buffer, n);
        }
        benchmark::DoNotOptimize(texts);
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_Baseline_GmtimeStrftime7);

struct DateInput {
    std::string day, month, year, hour, minute, second;
};

std::vector<DateInput> DateInputs() {
    std::vector<DateInput> inputs = {{"1", "1", "1", "0", "0", "0"},
                                     {"29", "12", "1899", "22", "0", "0"},
                                     {"31", "12", "9999", "23", "59", "59"}};
    for (int month = 1; month <= 12; ++month)
        inputs.push_back(
            {std::to_string(month + 10), std::to_string(month), "2005", "19", "23", "10"});
    return inputs;
}

void BM_ConvertDateToTimestamp(benchmark::State& state) {
    UseGermanFormats();
    const auto inputs = DateInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const DateInput& d = inputs[i];
        auto text = quendra::ConvertDateToTimestamp(d.day, d.month, d.year, d.hour, d.minute,
                                                    d.second, "5,5");
        benchmark::DoNotOptimize(text);
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_ConvertDateToTimestamp);

void BM_Baseline_TimegmSnprintf(benchmark::State& state) {
    const auto inputs = DateInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const DateInput& d = inputs[i];
        std::tm parts{};
        parts.tm_mday = std::atoi(d.day.c_str());
        parts.tm_mon = std::atoi(d.month.c_str()) - 1;
        parts.tm_year = std::atoi(d.year.c_str()) - 1900;
        parts.tm_hour = std::atoi(d.hour.c_str());
        parts.tm_min = std::atoi(d.minute.c_str());
        parts.tm_sec = std::atoi(d.second.c_str());
        long double seconds = static_cast<long double>(timegm(&parts)) - 5.5L * 3600;
        char buffer[64];
        int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", seconds);
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_Baseline_TimegmSnprintf);

void BM_ParseDecimal(benchmark::State& state) {
    quendra::RegionalFormats.DecimalSeparatorChar = '.';
    const std::string text = "-1234567890.12345678";  // 20 characters
    for (auto _ : state) benchmark::DoNotOptimize(quendra::ParseDecimal(text));
}
BENCHMARK(BM_ParseDecimal);

void BM_Baseline_Strtold(benchmark::State& state) {
    const std::string text = "-1234567890.12345678";
    for (auto _ : state) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
}
BENCHMARK(BM_Baseline_Strtold);

const long double kDecimalValues[] = {1.0L / 3, -2.5L,      1105125789.64L, 1.23456789012345678e17L,
                                      -1.5e-7L, 9.97e-206L, 0.0001234L,     3.6e23L};

void BM_DecimalToText(benchmark::State& state) {
    quendra::RegionalFormats.DecimalSeparatorChar = '.';
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quendra::DecimalToText(kDecimalValues[i]));
        i = (i + 1) % std::size(kDecimalValues);
    }
}
BENCHMARK(BM_DecimalToText);

void BM_Baseline_SnprintfLg(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", kDecimalValues[i]);
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
        i = (i + 1) % std::size(kDecimalValues);
    }
}
BENCHMARK(BM_Baseline_SnprintfLg);

void BM_DateTimeToText(benchmark::State& state) {
    UseGermanFormats();
    const auto values = TimestampValues();
    std::size_t i = 0;
    for (auto _ : state) {
        double v = static_cast<double>(values[i] / 86400 + 25569);
        benchmark::DoNotOptimize(quendra::DateTimeToText("", v));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_DateTimeToText);

void BM_Baseline_Strftime(benchmark::State& state) {
    const auto values = TimestampValues();
    std::vector<std::tm> parts(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::time_t t = static_cast<std::time_t>(values[k]);
        gmtime_r(&t, &parts[k]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        std::size_t n = std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &parts[i]);
        std::string text(buffer, n);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_Baseline_Strftime);

}  // namespace

BENCHMARK_MAIN();
