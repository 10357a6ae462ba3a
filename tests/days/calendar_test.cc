// Copyright 2026 The gap_report authors.

#include "days/calendar.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "days/day_log.h"

namespace {

// Pins the conversions between a six-digit day code, a calendar date, a running day number and the
// name of an equipment log. Day codes cover 2000-01-01 to 2099-12-31 and must name a date that
// exists. Two long walks hold next_day(), day_number() and days_after() against each other over
// that range, so a slip in one shows as a disagreement. DayLog is checked on top of them, with
// names that carry a date and names that do not.
TEST(ParseDayCode, TakesOnlyDatesThatExist) {
  const std::pair<const char*, const char*> cases[] = {
      {"261221", "2026-12-21"}, {"000101", "2000-01-01"},
      {"991231", "2099-12-31"}, {"240229", "2024-02-29"},
      {"000229", "2000-02-29"},  // 2000 is divisible by 400
      {"260229", nullptr},      {"261232", nullptr},
      {"261301", nullptr},      {"260001", nullptr},
      {"260100", nullptr},      {"260431", nullptr},
      {"26122", nullptr},       {"2612210", nullptr},
      {"26-221", nullptr},      {"", nullptr},
  };
  for (const auto& [code, iso] : cases) {
    SCOPED_TRACE(code);
    const std::optional<CalendarDay> day = parse_day_code(code);
    ASSERT_EQ(day.has_value(), iso != nullptr);
    if (!day) continue;
    EXPECT_EQ(iso_date(*day), iso);
    EXPECT_EQ(day_code_of(*day), code);
  }
}

TEST(NextDay, WalksTheWholeCalendarOneDayAtATime) {
  CalendarDay day{2000, 1, 1};
  int32_t count = 0;
  for (std::optional<CalendarDay> next = day; next; next = next_day(day)) {
    // Keeps the last date that existed: when next_day() returns nothing the loop ends with day
    // still at 2099-12-31.
    day = *next;
    ASSERT_EQ(day_number(day), count) << iso_date(day);
    ASSERT_TRUE(parse_day_code(day_code_of(day))) << iso_date(day);
    ++count;
  }
  EXPECT_EQ(iso_date(day), "2099-12-31");
  // 100 * 365 + 25 = 36525 days; they are numbered from 0, so the last one is 36524.
  EXPECT_EQ(count, 36525);  // 25 leap years in 2000-2099
  EXPECT_TRUE(is_next_day(*parse_day_code("261231"), *parse_day_code("270101")));
  EXPECT_TRUE(is_next_day(*parse_day_code("240228"), *parse_day_code("240229")));
  EXPECT_FALSE(is_next_day(*parse_day_code("260228"), *parse_day_code("260302")));
  EXPECT_FALSE(is_next_day(*parse_day_code("261222"), *parse_day_code("261221")));
}

// Folders, a prefix such as "OLD_" and upper or lower case do not matter, but the name must end in
// six digits of a real date and ".log".
TEST(DayCodeOfLogName, TakesTheDayFromTheEquipmentsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"EQP_LOG261221.log", "261221"},
      {"./Log/Log[261221]/EQP_LOG261221.log", "261221"},
      {"archive/2026/OLD_EQP_LOG261120.log", "261120"},
      {"C:\\logs\\eqp_log261221.LOG", "261221"},
      {"EQP_LOG261232.log", nullptr},  // no such date
      {"EQP_LOG26122.log", nullptr},
      {"EQP_LOG261221.log.gz", nullptr},
      {"EQP_LOG261221.txt", nullptr},
      {"day.log", nullptr},
      {"-", nullptr},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    const std::optional<std::string> found = day_code_of_log_name(name);
    ASSERT_EQ(found.has_value(), code != nullptr);
    if (found) {
      EXPECT_EQ(*found, code);
    }
    const DayLog log = DayLog::of_file(name);
    // Without a date in the name, the label is the whole name as given.
    EXPECT_EQ(log.label(), code != nullptr ? code : name);
  }
}

// "x" is accepted as a day of a log but is no date, so nothing can run on from it.
TEST(RunsOnInto, NeedsTwoDatesOneDayApart) {
  EXPECT_TRUE(runs_on_into(DayLog::of_day("261221"), DayLog::of_day("261222")));
  EXPECT_TRUE(runs_on_into(DayLog::of_file("a/EQP_LOG261221.log"), DayLog::of_day("261222")));
  EXPECT_FALSE(runs_on_into(DayLog::of_day("261221"), DayLog::of_day("261223")));
  EXPECT_FALSE(runs_on_into(DayLog::of_day("261221"), DayLog::of_day("261221")));
  EXPECT_FALSE(runs_on_into(DayLog::of_file("old.log"), DayLog::of_day("261222")));
  EXPECT_FALSE(runs_on_into(DayLog::of_day("x"), DayLog::of_day("261222")));
}

// Results may leave the range of the day codes, as 1999-12-31 and 2100-01-01 do.
TEST(DaysAfter, CountsAcrossMonthsYearsAndLeapDays) {
  const struct {
    CalendarDay day;
    int64_t days;
    const char* iso;
  } cases[] = {
      {{2026, 12, 22}, -1, "2026-12-21"},  {{2027, 1, 1}, -1, "2026-12-31"},
      {{2028, 3, 1}, -1, "2028-02-29"},    {{2026, 3, 1}, -1, "2026-02-28"},
      {{2000, 1, 1}, -1, "1999-12-31"},    {{2099, 12, 31}, 1, "2100-01-01"},
      {{2028, 2, 28}, 1, "2028-02-29"},    {{2026, 12, 21}, 0, "2026-12-21"},
      {{2026, 12, 21}, 366, "2027-12-22"}, {{2000, 3, 1}, -366, "1999-03-01"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(iso_date(days_after(c.day, c.days)), c.iso) << c.iso;
  // Day by day it agrees with next_day() over the whole calendar.
  CalendarDay day{2000, 1, 1};
  // Stops one short of the last day number: the final step goes from 2099-12-30 to 2099-12-31,
  // after which next_day() would have nothing to dereference.
  for (int32_t number = 0; number < 36524; ++number) {
    ASSERT_EQ(days_after(CalendarDay{2000, 1, 1}, number), day) << number;
    day = *next_day(day);
  }
}

TEST(BuildLogPath, PutsTheDayInFolderAndFile) {
  EXPECT_EQ(build_log_path("261221"), "./Log/Log[261221]/EQP_LOG261221.log");
  EXPECT_EQ(build_log_path(""), "./Log/Log[]/EQP_LOG.log");
}

}  // namespace
