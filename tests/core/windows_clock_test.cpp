// CurrentDateTime on Windows: the local time GetLocalTime gives; UnixSecondsNow:
// the UTC clock in whole seconds.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "quendra/date_time.h"

namespace quendra {
namespace {

TDateTime ToDateTime(const SYSTEMTIME& t) {
    return CalendarToDateTime(t.wYear, t.wMonth, t.wDay) +
           (((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds) / 86400000.0;
}

TEST(CurrentDateTime, ReadsTheLocalClockToTheMillisecond) {
    constexpr double kOneMillisecond = 1.0 / 86400000;
    SYSTEMTIME before{};
    SYSTEMTIME after{};
    GetLocalTime(&before);
    const TDateTime now = CurrentDateTime();
    GetLocalTime(&after);
    EXPECT_GE(now, ToDateTime(before) - kOneMillisecond);
    EXPECT_LE(now, ToDateTime(after) + kOneMillisecond);
    const double ms = now * 86400000.0;
    EXPECT_NEAR(ms, std::round(ms), 0.01) << "not on a whole millisecond";
}

TEST(UnixSecondsNow, CountsWholeSecondsOfTheUtcClock) {
    using namespace std::chrono;
    const auto seconds = [] {
        return floor<std::chrono::seconds>(system_clock::now()).time_since_epoch().count();
    };
    const std::int64_t before = seconds();
    const std::int64_t now = UnixSecondsNow();
    const std::int64_t after = seconds();
    // The system time is updated once a tick, so it may still show the
    // second the precise clock of system_clock has just left.
    EXPECT_LE(before - 1, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace quendra
