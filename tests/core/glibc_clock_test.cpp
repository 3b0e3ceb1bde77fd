// CurrentDateTime on glibc: the local time of the zone TZ names; UnixSecondsNow:
// the UTC clock, whatever the zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "quendra/date_time.h"

namespace quendra {
namespace {

// ---- CurrentDateTime ------------------------------------------------------

class CurrentDateTimeTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
    }
    void TearDown() override {
        if (saved_tz_) {
            setenv("TZ", saved_tz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Whole seconds of the precise UTC clock. time() reads the kernel's coarse
    // clock, which can still show the last second when the precise one has
    // moved on, so it cannot bound a reading of the precise clock.
    static std::time_t RealtimeSeconds() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    }
    // The local wall-clock time of a whole second as a TDateTime.
    static TDateTime LocalAt(std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        return CalendarToDateTime(static_cast<std::uint16_t>(local.tm_year + 1900),
                                  static_cast<std::uint16_t>(local.tm_mon + 1),
                                  static_cast<std::uint16_t>(local.tm_mday)) +
               (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    }

  private:
    std::optional<std::string> saved_tz_;
};

TEST_F(CurrentDateTimeTest, AgreesWithTheLocalClock) {
    constexpr double kTwoSeconds = 2.0 / 86400;
    for (const char* tz : {"UTC0", "QND-5:45", "QNW+9:30"}) {
        SCOPED_TRACE(tz);
        SetZone(tz);
        const std::time_t before = RealtimeSeconds();
        const TDateTime now = CurrentDateTime();
        const std::time_t after = RealtimeSeconds();
        EXPECT_GE(now, LocalAt(before) - kTwoSeconds);
        EXPECT_LE(now, LocalAt(after) + kTwoSeconds);
        const double ms = now * 86400000.0;
        EXPECT_NEAR(ms, std::round(ms), 0.01) << "not on a whole millisecond";
    }
}

TEST_F(CurrentDateTimeTest, FollowsTheZone) {
    SetZone("UTC0");
    const TDateTime utc = CurrentDateTime();
    SetZone("QND-5:45");
    const TDateTime ahead = CurrentDateTime();
    EXPECT_NEAR((ahead - utc) * 24, 5.75, 2.0 / 3600);
}

// ---- UnixSecondsNow -------------------------------------------------------

TEST_F(CurrentDateTimeTest, UnixSecondsAreTheSameInEveryZone) {
    for (const char* tz : {"UTC0", "QND-5:45", "QNW+9:30"}) {
        SCOPED_TRACE(tz);
        SetZone(tz);
        const std::time_t before = RealtimeSeconds();
        const std::int64_t now = UnixSecondsNow();
        const std::time_t after = RealtimeSeconds();
        EXPECT_LE(before, now);
        EXPECT_LE(now, after);
    }
}

}  // namespace
}  // namespace quendra
