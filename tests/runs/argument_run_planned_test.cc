// Copyright 2026 The gap_report authors.
//
// --planned FILE: a silence is reported by its unplanned part; --gap writes
// that part and the whole, the records their planned_ms and unplanned_ms,
// across midnight, with --per-unit, on a --log FILE with or without a day,
// and a schedule that cannot be read refuses the run.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// The schedule most rows read: lunch every day, weekends, a holiday's
/// evening, and a night that runs into the next day.
constexpr char kSchedule[] =
    "# planned quiet periods\n"
    "daily        12:00-12:45    lunch\n"
    "sat,sun      all day        weekend\n"
    "2026-12-24   18:00-24:00    Christmas Eve\n";

constexpr char kNights[] = "daily 22:00-06:00 night shift off\n";

/// `c` with `schedule` in planned.txt of its working folder.
ArgCase with_schedule(ArgCase c, const std::string& schedule = kSchedule) {
  c.files.emplace_back("planned.txt", schedule);
  return c;
}

/// A run of one day's log `log` with the schedule `schedule`.
ArgCase planned_day(const char* name, std::vector<std::string> args, const std::string& log,
                    std::string out, const std::string& schedule = kSchedule) {
  args.insert(args.begin(), {"--planned", "planned.txt"});
  return with_schedule(ArgCase{name, std::move(args), log, std::move(out)}, schedule);
}

/// A run over `logs` with the schedule `schedule`.
ArgCase planned_logs(const char* name, std::vector<std::string> args,
                     std::vector<std::pair<std::string, std::string>> logs, std::string out,
                     const std::string& schedule = kSchedule) {
  args.insert(args.begin(), {"--planned", "planned.txt"});
  return with_schedule(over_logs(name, std::move(args), std::move(logs), std::move(out)), schedule);
}

/// A silence from 11:50 to 12:50: 45 minutes of lunch, 15 minutes not.
std::string across_lunch() {
  return ev("11:50:00'000") + ev("12:50:00'000");
}

std::vector<ArgCase> rule_rows() {
  return {
      // The unplanned part against the threshold: equal is not above.
      planned_day("UnplannedPartEqualToTheThresholdIsPlanned", {"261221", "900"}, across_lunch(),
                  ""),
      planned_day("UnplannedPartAboveTheThresholdIsReported", {"261221", "899.999"}, across_lunch(),
                  ev("12:50:00'000")),
      ArgCase{"WithoutTheScheduleTheWholeSilenceCounts",
              {"261221", "900"},
              across_lunch(),
              ev("12:50:00'000")},
      // Threshold 0: a silence wholly inside lunch is planned; one that
      // reaches out of it by a millisecond on either side is not.
      planned_day("ThresholdZeroWithinAndAtTheEdgesOfAPeriod", {"--gap", "261221", "0"},
                  ev("11:59:59'999") + ev("12:10:00'000") + ev("12:44:59'999") + ev("12:45:00'001"),
                  "+0.001s(+10m00.001s)\t" + ev("12:10:00'000") + "+0.001s(+0.002s)\t" +
                      ev("12:45:00'001")),
      // --gap: the unplanned part, the whole in brackets where they differ.
      planned_day("GapWritesTheUnplannedPartAndTheWhole", {"--gap", "261221", "600"},
                  across_lunch() + ev("13:00:00'000") + ev("13:15:00'000"),
                  "+15m00.000s(+1h00m00.000s)\t" + ev("12:50:00'000") + "+15m00.000s\t" +
                      ev("13:15:00'000")),
      planned_day("GapEndsTheLastLineAfterAPlannedPart", {"--gap", "261221", "600"},
                  ev("11:50:00'000") + without_lf(ev("12:50:00'000")),
                  "+15m00.000s(+1h00m00.000s)\t" + ev("12:50:00'000")),
      // Two periods with unplanned time between them.
      planned_day("SilenceOverTwoPeriodsCountsTheTimeBetween", {"--gap", "261221", "1199"},
                  ev("11:55:00'000") + ev("13:05:00'000"),
                  "+20m00.000s(+1h10m00.000s)\t" + ev("13:05:00'000"),
                  "daily 12:00-12:30 lunch\ndaily 12:40-13:00 meeting\n"),
      planned_day("SilenceOverTwoPeriodsUnderTheThreshold", {"261221", "1200"},
                  ev("11:55:00'000") + ev("13:05:00'000"), "",
                  "daily 12:00-12:30 lunch\ndaily 12:40-13:00 meeting\n"),
      // The days a period is on: 261226 is a Saturday, 261228 a Monday.
      planned_logs("WeekendWhollyPlanned", {"261226", "30"},
                   {{day_log_name("261226"), ev("08:00:00'000") + ev("09:00:00'000")}}, ""),
      planned_logs("MondayIsNoWeekend", {"261228", "30"},
                   {{day_log_name("261228"), ev("08:00:00'000") + ev("09:00:00'000")}},
                   ev("09:00:00'000")),
      planned_logs("DatedPeriodOnItsDay", {"--gap", "261224", "30"},
                   {{day_log_name("261224"), ev("17:00:00'000") + ev("20:00:00'000")}},
                   "+1h00m00.000s(+3h00m00.000s)\t" + ev("20:00:00'000")),
      planned_logs("DatedPeriodNotOnTheDayAfter", {"--gap", "261225", "30"},
                   {{day_log_name("261225"), ev("17:00:00'000") + ev("20:00:00'000")}},
                   "+3h00m00.000s\t" + ev("20:00:00'000")),
      // The night that began the day before runs into the morning.
      planned_logs("PeriodFromTheDayBeforeIntoTheMorning", {"--gap", "261222", "30"},
                   {{day_log_name("261222"), ev("05:00:00'000") + ev("07:00:00'000")}},
                   "+1h00m00.000s(+2h00m00.000s)\t" + ev("07:00:00'000"), kNights),
      // A start event is never reported, planned or not.
      planned_day("StartEventStillLeftOut", {"261221", "30"},
                  ev("11:00:00'000") + ev("13:00:00'000", "START"), ""),
  };
}

std::vector<ArgCase> days_rows() {
  return {
      // Across midnight: the silence from Friday 23:00 into Saturday is one
      // hour unplanned, one planned.
      planned_logs("SilenceAcrossMidnightIntoAPlannedDay", {"--gap", "261225", "261226", "3599"},
                   {{day_log_name("261225"), ev("23:00:00'000")},
                    {day_log_name("261226"), ev("01:00:00'000") + ev("01:00:10'000")}},
                   "261226\t+1h00m00.000s(+2h00m00.000s)\t" + ev("01:00:00'000")),
      planned_logs("SilenceAcrossMidnightIntoAPlannedDayUnderTheThreshold",
                   {"261225", "261226", "3600"},
                   {{day_log_name("261225"), ev("23:00:00'000")},
                    {day_log_name("261226"), ev("01:00:00'000")}},
                   ""),
      // The night from 22:00 to 06:00 across midnight: 8 of the 10 hours.
      planned_logs("PeriodAcrossMidnight", {"--gap", "261221", "261222", "7199"},
                   {{day_log_name("261221"), ev("21:00:00'000")},
                    {day_log_name("261222"), ev("07:00:00'000")}},
                   "261222\t+2h00m00.000s(+10h00m00.000s)\t" + ev("07:00:00'000"), kNights),
      planned_logs("PeriodAcrossMidnightUnderTheThreshold", {"261221", "261222", "7200"},
                   {{day_log_name("261221"), ev("21:00:00'000")},
                    {day_log_name("261222"), ev("07:00:00'000")}},
                   "", kNights),
      // Through a day whose log holds no time: Friday evening to Sunday
      // morning is all weekend but Friday's hour.
      planned_logs("SilenceThroughAnEmptyDay",
                   {"--gap", "--from", "261225", "--to", "261227", "30"},
                   {{day_log_name("261225"), ev("23:00:00'000")},
                    {day_log_name("261226"), "no time\n"},
                    {day_log_name("261227"), ev("08:00:00'000")}},
                   "261227\t+1h00m00.000s(+33h00m00.000s)\t" + ev("08:00:00'000")),
      // A --log FILE named like a day's log is on that day; one named
      // otherwise is on no day, where only the daily periods apply.
      planned_logs("LogFileNamedByItsDayIsOnThatDay", {"--log", "a/EQP_LOG261226.log", "30"},
                   {{"a/EQP_LOG261226.log", ev("08:00:00'000") + ev("09:00:00'000")}}, ""),
      planned_logs("LogFileWithoutADayHasNoWeekend", {"--log", "old.log", "30"},
                   {{"old.log", ev("08:00:00'000") + ev("09:00:00'000")}}, ev("09:00:00'000")),
      planned_logs("LogFileWithoutADayHasItsDailyPeriods", {"--log", "old.log", "900"},
                   {{"old.log", across_lunch()}}, ""),
  };
}

std::vector<ArgCase> records_rows() {
  return {
      as_bytes(planned_day(
          "CsvEndsWithThePlannedAndTheUnplannedPart", {"--format", "csv", "261221", "600"},
          across_lunch(),
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,start_at,end_at,planned_ms,unplanned_ms\r\n"
          "261221,2026-12-21,11:50:00'000,12:50:00'000,3600000,2,EQP 12:50:00'000 MOTOR RUN OK,"
          "2026-12-21T11:50:00.000,2026-12-21T12:50:00.000,2700000,900000\r\n")),
      as_bytes(planned_logs(
          "JsonLinesAcrossMidnightIntoAPlannedDay", {"--format", "jsonl", "261225", "261226", "30"},
          {{day_log_name("261225"), ev("23:00:00'000")},
           {day_log_name("261226"), ev("01:00:00'000")}},
          "{\"type\":\"silence\",\"day\":\"261226\",\"date\":\"2026-12-26\",\"start\":"
          "\"23:00:00'000\",\"end\":\"01:00:00'000\",\"gap_ms\":7200000,\"line_number\":1,"
          "\"line\":\"EQP 01:00:00'000 MOTOR RUN OK\",\"start_at\":\"2026-12-25T23:00:00.000\","
          "\"end_at\":\"2026-12-26T01:00:00.000\",\"planned_ms\":3600000,"
          "\"unplanned_ms\":3600000}\n")),
      // A wholly unplanned silence has its planned_ms too, 0; a log without
      // a date its null dates before them.
      as_bytes(planned_logs("JsonLinesOfALogWithoutADay",
                            {"--format", "jsonl", "--log", "old.log", "30"},
                            {{"old.log", ev("10:00:00'000") + ev("10:01:00'000")}},
                            "{\"type\":\"silence\",\"day\":\"old.log\",\"date\":null,\"start\":"
                            "\"10:00:00'000\",\"end\":\"10:01:00'000\",\"gap_ms\":60000,"
                            "\"line_number\":2,\"line\":\"EQP 10:01:00'000 MOTOR RUN OK\","
                            "\"start_at\":null,\"end_at\":null,\"planned_ms\":0,"
                            "\"unplanned_ms\":60000}\n")),
  };
}

std::vector<ArgCase> per_unit_rows() {
  // FAN stops at 11:50 and PUMP at 12:10; both stay silent to the log's end
  // at 12:50. FAN's silence is 15 minutes outside lunch, PUMP's 5, as is
  // PUMP's silence from 11:55 before.
  const std::string units_log = unit_ev("11:50:00'000", "FAN") + unit_ev("11:55:00'000", "PUMP") +
                                unit_ev("12:10:00'000", "PUMP") + unit_ev("12:50:00'000", "MOTOR");
  return {
      with(planned_day("UnitsSilentToTheEndByTheirUnplannedPart", {"--per-unit", "261221", "600"},
                       units_log, ""),
           [](ArgCase* c) {
             c->err =
                 "gap_report: unit FAN silent since 11:50:00'000, +1h00m00.000s to the end of "
                 "the log (+2700s of it planned)\n";
           }),
      with(ArgCase{"UnitsSilentToTheEndWithoutTheSchedule",
                   {"--per-unit", "261221", "600"},
                   units_log,
                   unit_ev("12:10:00'000", "PUMP")},
           [](ArgCase* c) {
             c->err =
                 "gap_report: unit FAN silent since 11:50:00'000, +1h00m00.000s to the end of "
                 "the log\n"
                 "gap_report: unit PUMP silent since 12:10:00'000, +40m00.000s to the end of "
                 "the log\n";
           }),
      // A unit's own silence across lunch is planned, FAN's from 11:50 to
      // 12:40; PUMP's to 12:59 is not, nor FAN's after 12:40 to the end.
      with(planned_day("EachUnitsSilenceByItsUnplannedPart",
                       {"--per-unit", "--gap", "261221", "600"},
                       unit_ev("11:50:00'000", "FAN") + unit_ev("11:59:00'000", "PUMP") +
                           unit_ev("12:40:00'000", "FAN") + unit_ev("12:59:00'000", "PUMP"),
                       "+15m00.000s(+1h00m00.000s)\t" + unit_ev("12:59:00'000", "PUMP")),
           [](ArgCase* c) {
             c->err =
                 "gap_report: unit FAN silent since 12:40:00'000, +19m00.000s to the end of "
                 "the log (+300s of it planned)\n";
           }),
      as_bytes(planned_day(
          "UnitSilentToTheEndAsARecord", {"--per-unit", "--format", "jsonl", "261221", "600"},
          units_log,
          "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
          "\"11:50:00'000\",\"end\":null,\"gap_ms\":3600000,\"line_number\":null,\"line\":null,"
          "\"unit\":\"FAN\",\"ongoing\":true,\"start_at\":\"2026-12-21T11:50:00.000\","
          "\"end_at\":null,\"planned_ms\":2700000,\"unplanned_ms\":900000}\n")),
  };
}

std::vector<ArgCase> refused_rows() {
  return {
      ArgCase{"MissingScheduleRefused",
              {"--planned", "nothere.txt", "261221", "30"},
              log30(),
              "",
              2,
              "gap_report: option --planned: nothere.txt: cannot be opened (no such file)\n"},
      // A line that does not parse refuses the run: nothing is reported
      // with half a schedule.
      with_schedule(ArgCase{"BadSpanRefusedWithItsLine",
                            {"--planned", "planned.txt", "261221", "30"},
                            log30(),
                            "",
                            2,
                            "gap_report: planned.txt:2: expected HH:MM-HH:MM, 'all day' or "
                            "HH:MM-YYYY-MM-DD HH:MM after 'mon-fri', found '21:55'\n"},
                    "daily 12:00-12:45 lunch\nmon-fri 21:55 shift change\n"),
      with_schedule(ArgCase{"BadDaysRefusedWithItsLine",
                            {"--planned", "planned.txt", "--format", "jsonl", "261221", "30"},
                            log30(),
                            "",
                            2,
                            "gap_report: planned.txt:2: expected 'daily', weekdays (mon to sun, "
                            "mon-fri, sat,sun) or a date YYYY-MM-DD, found 'monday'\n"},
                    "# comment\nmonday 12:00-12:45 lunch\n"),
      refused("ScheduleGivenTwice", {"--planned", "a.txt", "--planned", "b.txt", "261221", "30"},
              "option --planned is given twice; one schedule is read"),
      refused("ScheduleOnStandardInput", {"--planned", "-", "261221", "30"},
              "option --planned needs a FILE of planned quiet periods"),
      // Memory runs out: a message, not an abort.
      with(planned_day("OutOfMemoryWithASchedule", {"261221", "30"}, log30(), ""),
           [](ArgCase* c) {
             c->status = 1;
             c->err = kCannotRead;
             c->only = Only::kPosix;
             c->limits = "ulimit -v 7600";
             c->only_because = "the memory limit is the shell's ulimit -v, below what Wine needs";
           }),
  };
}

INSTANTIATE_TEST_SUITE_P(PlannedRule, ArgumentModeRun, ::testing::ValuesIn(rule_rows()), row_name);
INSTANTIATE_TEST_SUITE_P(PlannedDays, ArgumentModeRun, ::testing::ValuesIn(days_rows()), row_name);
INSTANTIATE_TEST_SUITE_P(PlannedRecords, ArgumentModeRun, ::testing::ValuesIn(records_rows()),
                         row_name);
INSTANTIATE_TEST_SUITE_P(PlannedPerUnit, ArgumentModeRun, ::testing::ValuesIn(per_unit_rows()),
                         row_name);
INSTANTIATE_TEST_SUITE_P(PlannedRefused, ArgumentModeRun, ::testing::ValuesIn(refused_rows()),
                         row_name);

}  // namespace
