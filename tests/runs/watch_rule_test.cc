// Copyright 2026 The gap_report authors.

#include "runs/watch_rule.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "days/calendar.h"
#include "days/planned_schedule.h"

namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

/// A time of the day in milliseconds.
constexpr int64_t at(int hours, int minutes, int seconds = 0) {
  return hours * kHour + minutes * kMinute + seconds * kSecond;
}

std::shared_ptr<const PlannedSchedule> schedule_of(const std::string& text) {
  std::string error;
  std::optional<PlannedSchedule> schedule = PlannedSchedule::parse(text, "planned.txt", &error);
  EXPECT_TRUE(schedule) << error;
  return std::make_shared<const PlannedSchedule>(schedule ? *schedule : PlannedSchedule());
}

// How long a silence lasts before the watch tells of it: once its unplanned
// part passes the threshold, which may be after a planned period's end or
// across midnight; never while planned time holds it for good.
TEST(WatchRule, FallsDueOnceTheUnplannedPartPassesTheThreshold) {
  struct Case {
    const char* name;
    const char* schedule;  ///< none for no --planned
    float threshold_seconds;
    int64_t start_ms;  ///< in the stamps of 2026-12-24, a Thursday
    int64_t due_ms;
  };
  const Case cases[] = {
      {"no schedule", nullptr, 60, at(11, 59, 30), 60 * kSecond + 1},
      {"before the period: the rest after its end", "daily 12:00-12:45 lunch", 60, at(11, 59, 30),
       30 * kSecond + 45 * kMinute + 30 * kSecond + 1},
      {"within the period: all after its end", "daily 12:00-12:45 lunch", 60, at(12, 10),
       35 * kMinute + 60 * kSecond + 1},
      {"after the period", "daily 12:00-12:45 lunch", 60, at(13, 0), 60 * kSecond + 1},
      {"long before it: the period never reached", "daily 12:00-12:45 lunch", 60, at(11, 0),
       60 * kSecond + 1},
      {"a threshold of 0 within the period", "daily 12:00-12:45 lunch", 0, at(12, 0),
       45 * kMinute + 1},
      {"two periods and the gap between", "daily 12:00-12:45 lunch\ndaily 12:46-13:00 tea", 100,
       at(11, 59, 30), at(13, 0, 10) + 1 - at(11, 59, 30)},
      {"the threshold reached at the start of a period: not above it", "daily 22:00-06:00 night",
       60, at(21, 59), at(6, 0) + kDay + 1 - at(21, 59)},
      {"from the day before, within a period across midnight", "daily 22:00-06:00 night", 60,
       -2 * kMinute, at(6, 1) + 1 + 2 * kMinute},
      {"into a planned day", "2026-12-25 all day Christmas Day", 60, at(23, 59),
       kMinute + kDay + 1},
      {"planned for good", "daily 00:00-24:00 always", 60, at(10, 0), WatchRule::kNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchRule rule(c.threshold_seconds, c.schedule ? schedule_of(c.schedule) : nullptr);
    rule.set_day(CalendarDay{2026, 12, 24});
    EXPECT_EQ(rule.due_ms(c.start_ms), c.due_ms);
    if (c.due_ms == WatchRule::kNever) continue;
    EXPECT_FALSE(rule.is_above(c.start_ms, c.due_ms - 1));
    EXPECT_TRUE(rule.is_above(c.start_ms, c.due_ms));
  }
}

// The planned part the notice tells, in the day the rule was last set to:
// at midnight the next day's schedule applies.
TEST(WatchRule, MeasuresThePlannedPartInTheDayItIsSetTo) {
  WatchRule rule(60, schedule_of("2026-12-25 00:00-01:00 late shift\n"));
  rule.set_day(CalendarDay{2026, 12, 24});
  EXPECT_EQ(rule.planned_ms(at(23, 0), 3 * kHour), kHour);
  EXPECT_EQ(rule.planned_ms(at(0, 30), kHour), 0);
  rule.set_day(CalendarDay{2026, 12, 25});
  EXPECT_EQ(rule.planned_ms(at(0, 30), kHour), 30 * kMinute);
  EXPECT_EQ(rule.planned_ms(at(23, 0) - kDay, 3 * kHour), kHour);
  // A log on no date: only the daily periods apply.
  rule.set_day(std::nullopt);
  EXPECT_EQ(rule.planned_ms(at(0, 30), kHour), 0);
  EXPECT_EQ(WatchRule(60, nullptr).planned_ms(at(0, 30), kHour), 0);
}

}  // namespace
