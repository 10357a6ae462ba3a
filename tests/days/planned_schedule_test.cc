// Copyright 2026 The gap_report authors.

#include "days/planned_schedule.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan/milliseconds.h"

namespace {

// Checks how a text of planned quiet periods is parsed and how much of a time window those periods
// cover. Windows are asked for in two ways: from DayPlannedTime in milliseconds since one day's
// midnight, where negative values reach back into earlier days, and from PlannedSchedule on its
// own time line, with schedule_time_of() converting between them. Both must give the same total.
// The totals are also held against the sum of the stretches and against a plain count of minutes.
constexpr int64_t kMinute = kMsPerMinute;
constexpr int64_t kHour = kMsPerHour;
constexpr int64_t kDay = kMsPerDay;

// The time of day hh:mm in milliseconds.
constexpr int64_t at(int64_t hours, int64_t minutes = 0) {
  // Hours are not limited to one day: at(24 + 12, 30) is 12:30 on the next day and at(-3) is 21:00
  // on the day before.
  return hours * kHour + minutes * kMinute;
}

CalendarDay date(int year, int month, int day) {
  return CalendarDay{year, month, day};
}

// Parses a text that must be accepted. A refusal is recorded as a failure, and an empty schedule
// is returned so that the caller does not dereference an empty optional.
PlannedSchedule parsed(const std::string& text) {
  std::string error;
  std::optional<PlannedSchedule> schedule = PlannedSchedule::parse(text, "planned.txt", &error);
  EXPECT_TRUE(schedule) << error;
  return schedule ? *schedule : PlannedSchedule();
}

// The error of a schedule that must be refused.
std::string refusal(const std::string& text) {
  std::string error;
  const std::optional<PlannedSchedule> schedule =
      PlannedSchedule::parse(text, "planned.txt", &error);
  EXPECT_FALSE(schedule) << text;
  return error;
}

// Parses each line as a whole file and compares the fields of its one period. An end earlier than
// the start means the next day: 22:00-06:00 lasts 8 hours. Labels lose the blanks around them and
// any comment, but keep those inside.
TEST(PlannedScheduleParse, ReadsEveryFormOfALine) {
  using Days = PlannedPeriod::Days;
  // One bit per weekday, Monday lowest. mon-fri is 1 + 2 + 4 + 8 + 16 = 31. Ranges may wrap round
  // the week's end: fri-mon is 16 + 32 + 64 + 1 = 113.
  constexpr uint8_t kMon = 1, kWed = 4, kFri = 16, kSat = 32, kSun = 64;
  struct Case {
    const char* line;
    Days days;
    uint8_t weekdays;
    // Compared only for Days::kDate; the other rows pass none to fill the place.
    CalendarDay date;
    int64_t start_ms;
    // May exceed a day: from 08:00 on January 4 to 24:00 on January 6 is 16 hours and 2 more days.
    int64_t length_ms;
    const char* label;
  };
  const CalendarDay none;
  const Case cases[] = {
      {"daily 12:00-12:45 lunch", Days::kDaily, 0, none, at(12), 45 * kMinute, "lunch"},
      {"mon-fri 21:55-22:10 shift change", Days::kWeekdays, 31, none, at(21, 55), 15 * kMinute,
       "shift change"},
      {"sat,sun 00:00-24:00 weekend", Days::kWeekdays, kSat | kSun, none, 0, kDay, "weekend"},
      {"fri-mon 22:00-06:00 nights", Days::kWeekdays, kFri | kSat | kSun | kMon, none, at(22),
       8 * kHour, "nights"},
      {"MON,Wed 08:00-09:00", Days::kWeekdays, kMon | kWed, none, at(8), kHour, ""},
      {"sun-sun,mon 01:00-02:00 x", Days::kWeekdays, kSun | kMon, none, at(1), kHour, "x"},
      {"mon-sun 23:59-00:00 last", Days::kWeekdays, 127, none, at(23, 59), kMinute, "last"},
      {"2026-12-24 18:00-24:00 Christmas Eve", Days::kDate, 0, date(2026, 12, 24), at(18),
       6 * kHour, "Christmas Eve"},
      {"2026-12-25 all day Christmas Day", Days::kDate, 0, date(2026, 12, 25), 0, kDay,
       "Christmas Day"},
      {"2024-02-29  ALL\tDay", Days::kDate, 0, date(2024, 2, 29), 0, kDay, ""},
      {"2027-01-04   08:00-2027-01-05 06:00   maintenance", Days::kDate, 0, date(2027, 1, 4), at(8),
       22 * kHour, "maintenance"},
      {"2027-01-04 08:00-2027-01-06 24:00 long", Days::kDate, 0, date(2027, 1, 4), at(8),
       2 * kDay + 16 * kHour, "long"},
      {"  daily\t12:00-12:45\t lunch  break \t# the canteen", Days::kDaily, 0, none, at(12),
       45 * kMinute, "lunch  break"},
      {"daily 00:00-00:01 #", Days::kDaily, 0, none, 0, kMinute, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const PlannedSchedule schedule = parsed(c.line);
    // ASSERT, because the first period is taken by index right after.
    ASSERT_EQ(schedule.periods().size(), 1u);
    const PlannedPeriod& period = schedule.periods()[0];
    EXPECT_EQ(period.days, c.days);
    EXPECT_EQ(period.weekdays, c.weekdays);
    if (c.days == Days::kDate) {
      EXPECT_EQ(period.date, day_number(c.date));
    }
    EXPECT_EQ(period.start_ms, c.start_ms);
    EXPECT_EQ(period.length_ms, c.length_ms);
    EXPECT_EQ(period.label, c.label);
    EXPECT_EQ(period.line_number, 1);
  }
}

// The text opens with a UTF-8 byte order mark, mixes both kinds of line end and stops without one.
// None of that may leak into a label or spoil a line.
TEST(PlannedScheduleParse, SkipsCommentsAndBlankLinesAndTakesWindowsText) {
  const PlannedSchedule schedule = parsed(
      "\xEF\xBB\xBF# planned quiet periods\r\n"
      "\r\n"
      " \t \n"
      "daily 12:00-12:45 lunch\r\n"
      "   # a comment alone\n"
      "sat,sun all day weekend\r\n"
      "2026-12-25 all day");
  ASSERT_EQ(schedule.periods().size(), 3u);
  EXPECT_EQ(schedule.periods()[0].label, "lunch");
  EXPECT_EQ(schedule.periods()[0].line_number, 4);
  EXPECT_EQ(schedule.periods()[1].label, "weekend");
  EXPECT_EQ(schedule.periods()[1].line_number, 6);
  EXPECT_EQ(schedule.periods()[2].line_number, 7);
  EXPECT_EQ(schedule.periods()[2].label, "");

  // A file that plans nothing is valid and gives an empty schedule, not an error.
  EXPECT_TRUE(parsed("").empty());
  EXPECT_TRUE(parsed("# nothing planned\n\n").empty());
}

TEST(PlannedScheduleParse, RefusesEachKindOfBadLineSayingWhatWasExpected) {
  // The shared beginnings of the messages. Each row adds the piece of the line that is quoted as
  // found.
  const std::string days =
      "expected 'daily', weekdays (mon to sun, mon-fri, sat,sun) or a date YYYY-MM-DD, found ";
  const std::string a_date = "expected a date of 2000 to 2099 that exists, YYYY-MM-DD, found ";
  // Has no "found" at its end, because a line that stops after its days has nothing to quote; the
  // rows that do have something add it themselves.
  const std::string span =
      "expected HH:MM-HH:MM, 'all day' or HH:MM-YYYY-MM-DD HH:MM after 'mon-fri'";
  const std::string daily_span =
      "expected HH:MM-HH:MM, 'all day' or HH:MM-YYYY-MM-DD HH:MM after 'daily', found ";
  const std::string date_span =
      "expected HH:MM-HH:MM, 'all day' or HH:MM-YYYY-MM-DD HH:MM after '2026-12-25', found ";
  // What is quoted shows how far the parser got. "daily 12:00 13:00" quotes only '12:00', as a
  // blank ends the piece. A date needs two digits for month and day, and a time two for the hour,
  // so "2026-1-5" and "2:00" are refused. 24:00 may end a period but not start one.
  const std::pair<const char*, std::string> cases[] = {
      {"weekly 12:00-13:00", days + "'weekly'"},
      {"mon-fry 12:00-13:00", days + "'mon-fry'"},
      {"monday 12:00-13:00", days + "'monday'"},
      {"mon, 12:00-13:00", days + "'mon,'"},
      {"mon-tue-wed 12:00-13:00", days + "'mon-tue-wed'"},
      {"12:00-13:00 lunch", days + "'12:00-13:00'"},
      {"2026-02-29 all day", a_date + "'2026-02-29'"},
      {"2100-01-01 all day", a_date + "'2100-01-01'"},
      {"2026-1-5 all day", a_date + "'2026-1-5'"},
      {"2026-12-250 all day", a_date + "'2026-12-250'"},
      {"mon-fri", span},
      {"mon-fri   # lunch", span},
      {"mon-fri 25:00-26:00", span + ", found '25:00-26:00'"},
      {"mon-fri lunch", span + ", found 'lunch'"},
      {"daily 12:60-13:00", daily_span + "'12:60-13:00'"},
      {"daily 12:00-24:01", daily_span + "'12:00-24:01'"},
      {"daily 2:00-3:00", daily_span + "'2:00-3:00'"},
      {"daily 12:00 13:00", daily_span + "'12:00'"},
      {"daily 12:00-", daily_span + "'12:00-'"},
      {"daily all days", daily_span + "'all'"},
      {"daily all", daily_span + "'all'"},
      {"daily 24:00-06:00", "expected a start of 00:00 to 23:59, found '24:00-06:00'"},
      {"daily 12:00-12:00 never", "expected an end other than the start, found '12:00-12:00'"},
      {"daily 12:00-12:45lunch", "expected a blank after '12:00-12:45', found 'lunch'"},
      {"daily all daylong", daily_span + "'all'"},
      {"daily 12:00-2026-12-25 06:00",
       "expected a date, not 'daily', before a span that ends on another date, found "
       "'12:00-2026-12-25 06:00'"},
      {"2026-12-25 08:00-2026-12-25 07:00",
       "expected an end after the start, found '08:00-2026-12-25 07:00'"},
      {"2026-12-25 08:00-2026-12-25 08:00",
       "expected an end after the start, found '08:00-2026-12-25 08:00'"},
      {"2026-12-25 08:00-2026-12-24 09:00",
       "expected an end after the start, found '08:00-2026-12-24 09:00'"},
      {"2026-12-25 08:00-2026-12-26", date_span + "'08:00-2026-12-26'"},
      {"2026-12-25 08:00-2026-12-26 7:00", date_span + "'08:00-2026-12-26'"},
      {"2026-12-25 08:00-2026-12-32 07:00", date_span + "'08:00-2026-12-32'"},
      {"2026-12-25 08:00-2026-12-2607:00", date_span + "'08:00-2026-12-2607:00'"},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(refusal(std::string("daily 12:00-12:45 lunch\n# ok so far\n") + line + "\n"),
              "planned.txt:3: " + expected);
  }
}

TEST(PlannedScheduleParse, RefusesLongLinesAndTooManyPeriods) {
  // "daily 12:00-12:45 " takes 18 bytes, so the x's fill the line to exactly the limit.
  const std::string longest = "daily 12:00-12:45 " + std::string(kMaxPlannedLineBytes - 18, 'x');
  // The line end is not counted: with "\r\n" added, the longest line still passes.
  EXPECT_EQ(parsed(longest + "\r\n").periods().at(0).label.size(), kMaxPlannedLineBytes - 18);
  EXPECT_EQ(refusal("\n" + longest + "x\n"), "planned.txt:2: expected a line of at most " +
                                                 std::to_string(kMaxPlannedLineBytes) + " bytes");
  // A long comment is a long line too.
  EXPECT_EQ(refusal("#" + longest), "planned.txt:1: expected a line of at most " +
                                        std::to_string(kMaxPlannedLineBytes) + " bytes");

  std::string many;
  for (size_t i = 0; i < kMaxPlannedPeriods; ++i)
    many += "daily 12:00-12:45\n# between\n";
  EXPECT_EQ(parsed(many).periods().size(), kMaxPlannedPeriods);
  EXPECT_EQ(refusal(many + "daily 13:00-13:05\n"),
            "planned.txt:" + std::to_string(2 * kMaxPlannedPeriods + 1) + ": expected at most " +
                std::to_string(kMaxPlannedPeriods) + " periods");
}

// 2026-12-21 is a Monday.
const char kWorkWeek[] =
    "daily      12:00-12:45  lunch\n"
    "daily      14:00-14:30  break\n"
    "mon-fri    22:00-06:00  night\n"
    "2026-12-23 all day      holiday\n";

// Measures each window through DayPlannedTime and, when the day is known, through the schedule
// itself. Overlapping periods count once. From 20:00 on December 22 to 03:00 on the 23rd, the
// night gives 2 hours before midnight and the holiday 3 after it, where the night still running
// adds nothing: 5 hours.
TEST(DayPlannedTime, MeasuresHowMuchOfASilenceWasPlanned) {
  struct Case {
    const char* what;
    const char* schedule;
    // The date of the log, if known. Without it only the daily periods apply: from 11:00 to 15:00
    // that is 45 + 30 = 75 minutes.
    std::optional<CalendarDay> day;
    // Both ends count from midnight of day, so -at(4) is 20:00 on the day before. An end at or
    // before the start must give 0.
    int64_t from_ms;
    int64_t to_ms;
    int64_t planned_ms;
  };
  const std::optional<CalendarDay> monday = date(2026, 12, 21);
  // In the row over a missing day, the window runs from 18:00 on the 22nd to 01:00 on the 24th: 2
  // hours of Tuesday's night, 24 of the holiday and 1 of the night begun on Wednesday make 27.
  const Case cases[] = {
      {"no night begun on a Sunday", kWorkWeek, monday, at(5), at(7), 0},
      {"inside a period", kWorkWeek, monday, at(12, 10), at(12, 20), 10 * kMinute},
      {"the whole period", kWorkWeek, monday, at(12), at(12, 45), 45 * kMinute},
      {"across its start", kWorkWeek, monday, at(11, 50), at(12, 10), 10 * kMinute},
      {"across its end", kWorkWeek, monday, at(12, 40), at(13), 5 * kMinute},
      {"across both its edges", kWorkWeek, monday, at(11), at(13), 45 * kMinute},
      {"two periods with a gap between", kWorkWeek, monday, at(12, 30), at(14, 10), 25 * kMinute},
      {"in the gap between them", kWorkWeek, monday, at(12, 45), at(14), 0},
      {"before any", kWorkWeek, monday, at(6), at(11), 0},
      {"a period across midnight, before it", kWorkWeek, monday, at(21), at(23), kHour},
      {"a period across midnight, after it", kWorkWeek, monday, at(23), at(25), 2 * kHour},
      {"the morning of a night begun the day before", kWorkWeek, date(2026, 12, 22), at(5), at(7),
       kHour},
      {"from the day before into a planned day", kWorkWeek, date(2026, 12, 23), -at(4), at(3),
       5 * kHour},
      {"into the next day's lunch", kWorkWeek, monday, at(20), at(24 + 12, 30),
       8 * kHour + 30 * kMinute},
      {"over a missing day planned all day", kWorkWeek, date(2026, 12, 24), -at(30), at(1),
       27 * kHour},
      {"a Friday's night into Saturday", kWorkWeek, date(2026, 12, 26), at(5), at(7), kHour},
      {"a Saturday has no night", kWorkWeek, date(2026, 12, 26), at(21), at(24), 0},
      {"a log with no day sees the daily periods", kWorkWeek, std::nullopt, at(11), at(15),
       75 * kMinute},
      {"and not the weekdays' or the dates'", kWorkWeek, std::nullopt, at(-3), at(7), 0},
      {"an empty schedule", "# nothing\n", monday, -at(20), at(30), 0},
      {"an empty window", kWorkWeek, monday, at(12, 10), at(12, 10), 0},
      {"a window the wrong way round", kWorkWeek, monday, at(12, 20), at(12, 10), 0},
      {"overlapping periods count once", "daily 12:00-13:00 a\ndaily 12:30-14:00 b\n", monday,
       at(11), at(15), 2 * kHour},
      {"touching periods", "sat all day\nsun all day\n", date(2026, 12, 27), -at(30), at(30),
       2 * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlannedSchedule schedule = parsed(c.schedule);
    const DayPlannedTime planned(schedule, c.day);
    EXPECT_EQ(planned.planned_ms_within(c.from_ms, c.to_ms), c.planned_ms);
    // Asked again, as the scan does, from what it remembers of the last time.
    EXPECT_EQ(planned.planned_ms_within(c.from_ms, c.to_ms), c.planned_ms);
    // Together with the checks in the loop, an equal sum means that a window with nothing planned
    // yields no stretch, since each stretch has a positive length.
    int64_t in_stretches = 0;
    for (const PlannedStretch& stretch : planned.stretches_within(c.from_ms, c.to_ms)) {
      EXPECT_LT(stretch.start_ms, stretch.end_ms);
      EXPECT_NE(stretch.period, nullptr);
      in_stretches += stretch.end_ms - stretch.start_ms;
    }
    EXPECT_EQ(in_stretches, c.planned_ms);
    // Without a date the window has no place on the schedule's own time line.
    if (!c.day) continue;
    const int64_t from = schedule_time_of(*c.day, c.from_ms);
    const int64_t to = schedule_time_of(*c.day, c.to_ms);
    EXPECT_EQ(schedule.planned_ms_within(from, to), c.planned_ms);
  }
}

// Where periods overlap, the order of their lines decides and not which began first: at 12:45 both
// a and b are in force, and b is named because its line comes first.
TEST(DayPlannedTime, NamesTheFirstPeriodInTheFileOfThoseInForce) {
  const PlannedSchedule schedule = parsed(
      "daily 12:30-14:00 b\n"
      "daily 12:00-13:00 a\n"
      "daily 13:30-15:00 c\n"
      "mon 23:00-01:00 late\n");
  // A reference and not a copy, because period_at() is checked by address and must point into the
  // schedule's own periods.
  const std::vector<PlannedPeriod>& periods = schedule.periods();
  const DayPlannedTime planned(schedule, date(2026, 12, 22));  // a Tuesday
  EXPECT_EQ(planned.period_at(at(11, 59)), nullptr);
  // A period includes its start and excludes its end: a is in force at 12:00 sharp, and at 14:00 b
  // has already given way to c.
  EXPECT_EQ(planned.period_at(at(12)), &periods[1]);
  EXPECT_EQ(planned.period_at(at(12, 45)), &periods[0]);
  EXPECT_EQ(planned.period_at(at(13, 45)), &periods[0]);
  EXPECT_EQ(planned.period_at(at(14)), &periods[2]);
  EXPECT_EQ(planned.period_at(at(15)), nullptr);
  EXPECT_EQ(planned.period_at(at(0, 30)), &periods[3]);   // begun on Monday
  EXPECT_EQ(planned.period_at(-at(0, 30)), &periods[3]);  // Monday, in Tuesday's stamps
  // The late period belongs to Mondays, so on Tuesday evening it does not start again.
  EXPECT_EQ(planned.period_at(at(23, 30)), nullptr);
  // With no date the weekday is unknown, so the Monday period is never in force.
  EXPECT_EQ(DayPlannedTime(schedule, std::nullopt).period_at(at(0, 30)), nullptr);

  // One stretch from 12:00 to 15:00, of the period in force where it starts.
  const std::vector<PlannedStretch> all = planned.stretches_within(at(11), at(16));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].start_ms, at(12));
  EXPECT_EQ(all[0].end_ms, at(15));
  EXPECT_EQ(all[0].period, &periods[1]);
  // Cut to the window, it starts where b is first of those in force.
  const std::vector<PlannedStretch> cut = planned.stretches_within(at(12, 40), at(14, 10));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].start_ms, at(12, 40));
  EXPECT_EQ(cut[0].end_ms, at(14, 10));
  EXPECT_EQ(cut[0].period, &periods[0]);
  // And in the schedule's own time, the night across midnight.
  const int64_t monday = schedule_time_of(date(2026, 12, 21), 0);
  const std::vector<PlannedStretch> night =
      schedule.stretches_within(monday + at(20), monday + at(26));
  ASSERT_EQ(night.size(), 1u);
  EXPECT_EQ(night[0].start_ms, monday + at(23));
  EXPECT_EQ(night[0].end_ms, monday + at(25));
  EXPECT_EQ(night[0].period, &periods[3]);
  // 24:59 counted from Monday's midnight is 00:59 on Tuesday, the last minute before the period
  // ends.
  EXPECT_EQ(schedule.period_at(monday + at(24, 59)), &periods[3]);
}

// Whether `period` is in force at `at_ms`, minute by minute from its days.
bool covers(const PlannedPeriod& period, int64_t at_ms) {
  // Rounds down for times before day 0 as well: -1 ms gives day -1, where plain division would
  // give 0.
  const int64_t today = at_ms >= 0 ? at_ms / kDay : (at_ms - kDay + 1) / kDay;
  // Looks back three days because the longest period tested, from December 24 at 23:00 to December
  // 27 at 01:00, is still running three days after the one it began on. A longer one would need
  // more.
  for (int64_t day = today - 3; day <= today; ++day) {
    // Day 0 is 2000-01-01, a Saturday, and (0 + 5) % 7 = 5 is Saturday's bit. Adding 7 before the
    // second remainder keeps the shift from going negative for earlier days.
    const bool on = period.days == PlannedPeriod::Days::kDaily ||
                    (period.days == PlannedPeriod::Days::kDate && period.date == day) ||
                    (period.days == PlannedPeriod::Days::kWeekdays &&
                     ((period.weekdays >> (((day + 5) % 7 + 7) % 7)) & 1) != 0);
    const int64_t start = day * kDay + period.start_ms;
    if (on && start <= at_ms && at_ms < start + period.length_ms) return true;
  }
  return false;
}

// Compares both ways of asking with a table built by covers(), which shares no code with the
// measurement. One DayPlannedTime answers all the questions of a day, so whatever it remembers
// from one must not spoil the next, even when the questions jump backwards.
TEST(DayPlannedTime, AgreesWithTheMinutesPlannedInAnyOrderOfQuestions) {
  // Adds periods that overlap the others: one lies wholly within lunch, and one runs across three
  // midnights and the nights and weekend rounds in between.
  const PlannedSchedule schedule = parsed(std::string(kWorkWeek) +
                                          "sat,sun 08:00-08:30 rounds\n"
                                          "daily 12:20-12:25 inside lunch\n"
                                          "2026-12-24 23:00-2026-12-27 01:00 away\n");
  // A fixed seed, so that a failing question comes up again on the next run.
  std::mt19937 random(7);
  for (int day_of_month = 20; day_of_month <= 28; ++day_of_month) {
    const CalendarDay day = date(2026, 12, day_of_month);
    const DayPlannedTime planned(schedule, day);
    const int64_t midnight = schedule_time_of(day, 0);
    // Minutes from a day before to a day after, counted once.
    std::vector<int64_t> planned_before{0};
    // Entry i holds the planned time in the first i minutes, counted from midnight of the day
    // before, so a window's total is the difference of two entries. 12:00 on the day itself is
    // entry 1440 + 720 = 2160.
    for (int64_t minute = -24 * 60; minute < 48 * 60; ++minute) {
      bool in_force = false;
      for (const PlannedPeriod& period : schedule.periods())
        in_force = in_force || covers(period, midnight + minute * kMinute);
      planned_before.push_back(planned_before.back() + (in_force ? kMinute : 0));
    }
    // The upper bound is included: 4320 is the table's last entry.
    std::uniform_int_distribution<int64_t> minute_of(0, 72 * 60);
    // Length 0 is possible, so empty windows are asked about as well.
    std::uniform_int_distribution<int64_t> length_of(0, 90);
    int64_t rising = 0;
    for (int question = 0; question < 400; ++question) {
      SCOPED_TRACE(iso_date(day) + " question " + std::to_string(question));
      // Half of them grow from the last one, as a log's stamps do.
      const int64_t first = question % 2 ? minute_of(random) : rising;
      // Cut at 4320, so that a window starting late does not reach past the table.
      const int64_t last = std::min<int64_t>(first + length_of(random), 72 * 60);
      // The next rising question starts where this one ended. A window that ends at 4320 gives 0,
      // which sends the series back to the beginning.
      rising = last % (72 * 60);
      // Entries start a day early, so 1440 minutes are taken off: entry 0 becomes -24 hours.
      const int64_t from_ms = (first - 24 * 60) * kMinute;
      const int64_t to_ms = (last - 24 * 60) * kMinute;
      const int64_t expected = planned_before[last] - planned_before[first];
      ASSERT_EQ(planned.planned_ms_within(from_ms, to_ms), expected) << from_ms << " " << to_ms;
      ASSERT_EQ(schedule.planned_ms_within(midnight + from_ms, midnight + to_ms), expected);
    }
  }
}

// With every day planned, the answer equals the length of the window until the limit is reached.
// 30 days are measured in full; 1001 days give only kMaxPlannedWindowDays.
TEST(PlannedSchedule, MeasuresAtMostItsLongestWindow) {
  const PlannedSchedule schedule = parsed("daily all day\n");
  EXPECT_EQ(schedule.planned_ms_within(0, 30 * kDay), 30 * kDay);
  EXPECT_EQ(schedule.planned_ms_within(-kDay, 1000 * kDay), kMaxPlannedWindowDays * kDay);
  const DayPlannedTime planned(schedule, date(2026, 12, 21));
  // A window may start far before the log's own day: 20 whole days and the first hour of this one.
  EXPECT_EQ(planned.planned_ms_within(-20 * kDay, at(1)), 20 * kDay + at(1));
  // Periods that touch at midnight join up, so 25 fully planned days make one stretch and not 25.
  EXPECT_EQ(planned.stretches_within(-20 * kDay, 5 * kDay).size(), 1u);
}

}  // namespace
