// Copyright 2026 The gap_report authors.
//
// --watch and --check with planned quiet periods (--planned), on the test
// clock: a silence within planned time is no alert, one that outlasts it
// is, counted by its unplanned part. Real processes, short thresholds and a
// bound on every wait; run against the Windows build under Wine too, with
// live_test.cc.

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"
#include "live_run.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

/// The length the watch's notice gives the silence so far, in seconds; -1
/// where `err` holds no notice.
double told_so_far_seconds(const std::string& err) {
  std::smatch match;
  if (!std::regex_search(err, match, std::regex("silent since [0-9:']+, \\+([0-9.]+)s so far")))
    return -1;
  return std::stod(match[1]);
}

// Within a planned period the watch tells of no silence, runs no command,
// and reports no line after one: here the lunch break.
TEST(LivePlannedWatch, TellsOfNoSilenceWithinAPlannedPeriod) {
  LiveRun run({"--watch", "--gap", "--planned", "planned.txt", "--on-silence",
               windows_program() ? "echo told> told.txt" : "echo told > told.txt", "261221", "0.3"},
              {"GAP_REPORT_TEST_NOW=261221 12:00:10'000"});
  write_file(run.work() / "planned.txt", "daily 12:00-12:45 lunch\n");
  write_file(day_log_path(run.work(), "261221"), ev("12:00:01'000") + ev("12:00:09'500"));
  run.start();
  // Its last line is half a second old by the clock: without the period the
  // silence since would be told of at once.
  std::this_thread::sleep_for(milliseconds(1500));
  append_file(day_log_path(run.work(), "261221"), ev("12:00:11'500"));
  std::this_thread::sleep_for(milliseconds(900));  // three thresholds
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(run.err(), "") << run.err();
  EXPECT_EQ(run.out(), "");
  EXPECT_FALSE(fs::exists(run.work() / "told.txt"));
}

// A silence that outlasts the period is told of once its unplanned part
// passes the threshold, after the period's end, with the part that was
// planned; the command gets that part too.
TEST(LivePlannedWatch, TellsOfASilenceOnceItsUnplannedPartPassesTheThreshold) {
  const std::string command = windows_program() ? "echo %GAP_REPORT_PLANNED_MS%> told.txt"
                                                : "echo \"$GAP_REPORT_PLANNED_MS\" > told.txt";
  LiveRun run({"--watch", "--planned", "planned.txt", "--on-silence", command, "261221", "0.5"},
              {"GAP_REPORT_TEST_NOW=261221 12:00:59'000"});
  write_file(run.work() / "planned.txt", "daily 12:00-12:01 lunch\n");
  write_file(day_log_path(run.work(), "261221"), ev("12:00:58'500"));
  run.start();
  // Due at 12:01:00'501: 1.5 s of lunch, then half a second more.
  EXPECT_TRUE(run.err_holds(as_written("so far (+1s of it planned)\n"))) << run.err();
  EXPECT_GE(told_so_far_seconds(run.err()), 2.0) << run.err();
  EXPECT_EQ(count_of(run.err(), "silent since 12:00:58'500, +"), 1u) << run.err();
  const fs::path told = run.work() / "told.txt";
  EXPECT_TRUE(comes_true([&] { return fs::exists(told) && read_file(told).size() >= 4; }));
  EXPECT_EQ(read_file(told).substr(0, 4), "1500");
  // Its end is told with the planned part.
  append_file(day_log_path(run.work(), "261221"), ev("12:01:03'500"));
  EXPECT_TRUE(run.err_holds(as_written(
      "the silence is over: +5.000s, 12:00:58'500 to 12:01:03'500 (+1s of it planned)\n")))
      << run.err();
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(run.out(), as_written(ev("12:01:03'500")));
}

// With --per-unit, a unit silent within planned time while the others talk
// is not told of either.
TEST(LivePlannedWatch, TellsOfNoUnitSilentWithinAPlannedPeriod) {
  LiveRun run(
      {"--watch", "--per-unit", "--planned", "planned.txt", "--log", "equipment.log", "0.3"},
      {"GAP_REPORT_TEST_NOW=261221 12:00:00'000"});
  write_file(run.work() / "planned.txt", "daily 12:00-12:45 lunch\n");
  const fs::path log = run.work() / "equipment.log";
  write_file(log, unit_ev("11:59:59'900", "SENSOR") + unit_ev("11:59:59'900", "MOTOR"));
  run.start();
  // The motor speaks every 100 ms, in the log's time as in real time, for
  // five times the threshold.
  for (int tenth = 1; tenth <= 15; ++tenth) {
    std::this_thread::sleep_for(milliseconds(100));
    const int ms = tenth * 100;
    append_file(log, unit_ev("12:00:0" + std::to_string(ms / 1000) + "'" +
                                 std::to_string(ms % 1000 / 100) + "00",
                             "MOTOR"));
  }
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "silent since"), 0u) << run.err();
}

// A silence that runs across midnight into a planned day: the next day's
// log, whose schedule the watch takes up, holds it within planned time.
TEST(LivePlannedWatch, TakesUpTheNextDaysPlannedTimeAcrossMidnight) {
  LiveRun run({"--watch", "--planned", "planned.txt", "2"},
              {"GAP_REPORT_TEST_NOW=261221 23:59:59'000"});
  write_file(run.work() / "planned.txt", "2026-12-22 00:00-12:00 the morning off\n");
  write_file(day_log_path(run.work(), "261221"), ev("23:59:58'500"));
  write_file(day_log_path(run.work(), "261222"), "");
  run.start();
  EXPECT_TRUE(run.err_holds("following ./Log/Log[261222]/EQP_LOG261222.log")) << run.err();
  // 1.5 s unplanned by midnight, none after: never above 2 s. Without the
  // morning off it would be told of half a second after midnight.
  std::this_thread::sleep_for(milliseconds(2500));
  append_file(day_log_path(run.work(), "261222"), ev("00:00:02'000"));
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "silent since"), 0u) << run.err();
  EXPECT_EQ(run.out(), "");
}

// --check counts the ongoing silence and the longest by their unplanned
// parts, and names the planned period now is in.
TEST(LivePlannedCheck, CountsOnlyTheUnplannedPartsAndNamesThePeriod) {
  struct Case {
    const char* name;
    const char* now;
    std::vector<std::string> args;
    std::string day_before;  ///< 261220's log
    std::string today;       ///< 261221's
    int status;
    std::string line;
  };
  const std::string before_lunch = ev("11:59:40'000") + ev("11:59:50'000");
  const std::vector<std::string> today = {"--check", "--planned", "planned.txt", "261221", "30"};
  const Case cases[] = {
      {"within the period: OK, and named", "12:20:00'000", today, "", before_lunch, 0,
       "SILENCE OK - no silence above 30s; now in planned period lunch (2 lines) | "
       "longest=10.000s;30;;0 ongoing=10.000s;30;;0 silences=0;;;0 lines=2;;;0\n"},
      {"after it, the unplanned part above the threshold", "12:45:25'000", today, "", before_lunch,
       1,
       "SILENCE WARNING - silent since 11:59:50.000, +45m35.000s so far (+2700s of it planned) (2 "
       "lines) | longest=10.000s;30;;0 ongoing=35.000s;30;;0 silences=0;;;0 lines=2;;;0\n"},
      {"after it, the unplanned part below the threshold", "12:45:15'000", today, "", before_lunch,
       0,
       "SILENCE OK - no silence above 30s (2 lines) | longest=10.000s;30;;0 ongoing=25.000s;30;;0 "
       "silences=0;;;0 lines=2;;;0\n"},
      {"a silence between lines through the period",
       "09:00:00'000",
       {"--check", "--planned", "planned.txt", "--log", "EQP_LOG261220.log", "30"},
       ev("11:59:40'000") + ev("12:45:20'000") + ev("12:45:50'000"),
       "",
       1,
       "SILENCE WARNING - longest silence +45m40.000s (+2700s of it planned), 11:59:40.000 to "
       "12:45:20.000 (3 lines) | longest=40.000s;30;;0 ongoing=0s;30;;0 silences=1;;;0 "
       "lines=3;;;0\n"},
      {"a silence wholly planned is none",
       "09:00:00'000",
       {"--check", "-c", "60", "--planned", "planned.txt", "--log", "EQP_LOG261220.log", "30"},
       ev("12:00:00'000") + ev("12:40:00'000"),
       "",
       0,
       "SILENCE OK - no silence above 30s (2 lines) | longest=0s;30;60;0 ongoing=0s;30;60;0 "
       "silences=0;;;0 lines=2;;;0\n"},
      {"from the day before, through the night", "06:00:35'000", today, ev("21:59:50'000"), "", 1,
       "SILENCE WARNING - silent since 21:59:50.000 the day before, +8h00m45.000s so far "
       "(+28800s of it planned) (0 lines) | longest=0s;30;;0 ongoing=45.000s;30;;0 "
       "silences=0;;;0 lines=0;;;0\n"},
      {"a label with a bar", "22:30:00'000", today, "", ev("22:29:00'000"), 0,
       "SILENCE OK - no silence above 30s; now in planned period night!shift (1 line) | "
       "longest=0s;30;;0 ongoing=0s;30;;0 silences=0;;;0 lines=1;;;0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run(c.args, {std::string("GAP_REPORT_TEST_NOW=261221 ") + c.now});
    write_file(run.work() / "planned.txt",
               "daily 12:00-12:45 lunch\ndaily 22:00-06:00 night|shift\n");
    write_file(run.work() / "EQP_LOG261220.log", c.day_before);
    write_file(day_log_path(run.work(), "261220"), c.day_before);
    write_file(day_log_path(run.work(), "261221"), c.today);
    run.start();
    EXPECT_EQ(run.end(), "exit status " + std::to_string(c.status));
    EXPECT_EQ(run.out(), as_written(c.line));
  }
}

}  // namespace
