#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/time.h"

namespace velumbra::time {
namespace {

// Sets the process time zone for one test and restores the previous one.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// POSIX zone rules, so the tests need no zone database: New York with its summer time, and Tokyo.
const char* const zones[] = {"EST5EDT,M3.2.0,M11.1.0", "JST-9"};

TEST(Iso8601, SameInstantInEveryZone) {
  const struct {
    const char* text;
    time_t instant;
  } cases[] = {
      {"2024-03-05T10:20:30+0100", 1709630430},
      {"2024-03-05T10:20:30+01:00", 1709630430},
      {"2024-03-05T10:20:30Z", 1709634030},
      {"2024-03-05T10:20:30-05:30", 1709653830},
      {"2024-07-01T00:00:00+0000", 1719792000},  // summer time in New York
      {"1999-12-31T23:59:59+00:00", 946684799},
      {"2024-03-05 10:20:30", -1},               // not the pattern
      {"", -1},
  };
  for (const char* zone : zones) {
    ZoneGuard guard(zone);
    for (const auto& c : cases) EXPECT_EQ(get_iso8601_time(c.text), c.instant) << c.text << " in " << zone;
  }
}

TEST(Iso8601, ConvertGivesLocalFieldsOfTheInstant) {
  const struct {
    const char* zone;
    int hour;
    int day;
  } cases[] = {{zones[0], 5, 1}, {zones[1], 18, 1}};  // 09:00 UTC on 1 July
  for (const auto& c : cases) {
    ZoneGuard guard(c.zone);
    const std::tm local = convert_iso8601("2024-07-01T11:00:00+02:00");
    EXPECT_EQ(local.tm_hour, c.hour) << c.zone;
    EXPECT_EQ(local.tm_mday, c.day) << c.zone;
    EXPECT_EQ(local.tm_mon, 6) << c.zone;
    EXPECT_EQ(local.tm_year, 124) << c.zone;
  }
}

TEST(TimeText, UtcStringsAndMonthNameParsing) {
  for (const char* zone : zones) {
    ZoneGuard guard(zone);
    EXPECT_EQ(utc_to_time_string(1709634030), "2024-03-05 10:20:30 GMT") << zone;
    EXPECT_EQ(utc_to_date_string(1709634030), "2024-03-05") << zone;
    EXPECT_EQ(get_epoch_time("2024-Mar-05 10:20:30 GMT"), 1709634030) << zone;
  }
  const std::tm fields = get_time("2024-Mar-05 10:20:30 GMT", false);
  EXPECT_EQ(fields.tm_year, 124);
  EXPECT_EQ(fields.tm_mon, 2);
  EXPECT_EQ(fields.tm_mday, 5);
  EXPECT_EQ(fields.tm_hour, 10);
  EXPECT_EQ(fields.tm_min, 20);
  EXPECT_EQ(fields.tm_sec, 30);
  EXPECT_EQ(get_time("2024-Mar-05 10:20:30 GMT", true).tm_year, 2024);
  EXPECT_EQ(utc_to_time_string(0), "1970-01-01 00:00:00 GMT");
}

TEST(TimeText, NowIsTheSystemClock) {
  // Bounded by the system clock itself: std::time may read a coarse clock that lags the precise one
  // by a tick, which made this fail whenever the two straddled a second.
  const auto system_now = [] {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  };
  const time_t before = system_now();
  const time_t now = now_utc();
  EXPECT_GE(now, before);
  EXPECT_LE(now, system_now());
}

}  // namespace
}  // namespace velumbra::time
