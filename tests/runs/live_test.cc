// Copyright 2026 The gap_report authors.
//
// The live runs, with real processes and real time: the program reads a pipe
// or follows a log while this test writes it, with thresholds of a fraction
// of a second. Every wait has a bound of a few seconds; nothing here times
// the program, it only waits for what must come.
//
// Run against the Windows build under Wine too (GAP_REPORT_PROGRAM,
// GAP_REPORT_CRLF, as dialogue_run_test.cc).

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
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

// A reported line leaves as soon as it is known, while the pipe stays open.
TEST(LivePipe, AReportedLineLeavesBeforeThePipeEnds) {
  LiveRun run({"--gap", "--log", "-", "0.2"});
  const fs::path fifo = run.work() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened for both: the program's read end opens at once, and the pipe
  // ends only when this test closes it.
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  run.start(fifo);
  const std::string lines = ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:01'000");
  ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  EXPECT_TRUE(run.out_holds(as_written("+0.900s\t" + ev("10:00:01'000")))) << run.out();
  // A line after a pause, as tail -F gives it.
  std::this_thread::sleep_for(milliseconds(300));
  const std::string later = ev("10:00:02'000");
  ASSERT_EQ(write(writer, later.data(), later.size()), static_cast<ssize_t>(later.size()));
  EXPECT_TRUE(run.out_holds(as_written("+1.000s\t" + later))) << run.out();
  close(writer);
  EXPECT_EQ(run.end(), "exit status 0");
  EXPECT_EQ(run.out(), as_written("+0.900s\t" + ev("10:00:01'000") + "+1.000s\t" + later));
}

// A closed standard input is no log: said, status 1, rather than read as
// an empty one.
TEST(LivePipe, SaysThatAClosedStandardInputIsNoLog) {
  LiveRun run({"--log", "-", "30"});
  run.start_through_shell("exec \"$@\" <&-");
  run.start();
  EXPECT_EQ(run.end(), "exit status 1");
  EXPECT_EQ(run.err(),
            as_written("gap_report: standard input: Can not open the file !! (closed)\n"));
  EXPECT_EQ(run.out(), "");
}

// The watch: the log as it stands, a line after a pause, one notice per
// silence, and its end told.
TEST(LiveWatch, ReportsALineAfterAPauseAndNoticesEachSilenceOnce) {
  LiveRun run({"--watch", "--gap", "--log", "logs/equipment.log", "0.3"});
  const fs::path log = run.work() / "logs" / "equipment.log";
  write_file(log, ev("10:00:00'000") + ev("10:00:00'500"));
  run.start();
  EXPECT_TRUE(run.out_holds(as_written("+0.500s\t" + ev("10:00:00'500"))));
  EXPECT_TRUE(run.err_holds("gap_report: silent since 10:00:00'500, +0.3"));
  std::this_thread::sleep_for(milliseconds(900));  // three thresholds more
  EXPECT_EQ(count_of(run.err(), "silent since"), 1u) << run.err();
  // A line without a time ends no silence, and the silence is not told of again.
  append_file(log, "\n");
  std::this_thread::sleep_for(milliseconds(900));
  EXPECT_EQ(count_of(run.err(), "silent since"), 1u) << run.err();
  EXPECT_EQ(count_of(run.err(), "the silence is over"), 0u) << run.err();
  // Its end is told by the stamps, those of the report, and of the first
  // line that came, not the last.
  append_file(log, ev("10:00:02'000") + ev("10:00:02'100"));
  EXPECT_TRUE(run.out_holds(as_written("+1.500s\t" + ev("10:00:02'000"))));
  EXPECT_TRUE(
      run.err_holds("gap_report: the silence is over: +1.500s, 10:00:00'500 to 10:00:02'000"))
      << run.err();
  // The next silence is told of again.
  EXPECT_TRUE(run.err_holds("gap_report: silent since 10:00:02'100, +0.3"));
  EXPECT_EQ(run.stop(SIGINT), "exit status 130");
  EXPECT_EQ(run.out(),
            as_written("+0.500s\t" + ev("10:00:00'500") + "+1.500s\t" + ev("10:00:02'000")));
}

// With --per-unit, a unit that falls silent while the others go on is told
// of by its name, once; the report holds the line that ends its silence.
TEST(LiveWatch, NamesTheUnitThatFellSilentWhileTheOthersTalk) {
  LiveRun run({"--watch", "--per-unit", "--gap", "--log", "logs/equipment.log", "0.5"});
  const fs::path log = run.work() / "logs" / "equipment.log";
  write_file(log, unit_ev("10:00:00'000", "SENSOR") + unit_ev("10:00:00'000", "MOTOR"));
  run.start();
  // The motor speaks every 100 ms, in the log's time as in real time.
  for (int tenth = 1; tenth <= 9; ++tenth) {
    std::this_thread::sleep_for(milliseconds(100));
    append_file(log, unit_ev("10:00:00'" + std::to_string(tenth) + "00", "MOTOR"));
  }
  EXPECT_TRUE(run.err_holds("gap_report: unit SENSOR silent since 10:00:00'000, +0.")) << run.err();
  EXPECT_EQ(count_of(run.err(), "unit MOTOR"), 0u) << run.err();
  append_file(log, unit_ev("10:00:01'000", "SENSOR") + unit_ev("10:00:01'000", "MOTOR"));
  EXPECT_TRUE(run.out_holds(as_written("+1.000s\t" + unit_ev("10:00:01'000", "SENSOR"))));
  EXPECT_EQ(count_of(run.err(), "unit SENSOR silent since 10:00:00'000"), 1u) << run.err();
  EXPECT_EQ(run.stop(SIGINT), "exit status 130");
}

TEST(LiveWatch, WaitsForALogThatIsNotThereYet) {
  LiveRun run({"--watch", "261221", "0.2"});
  run.start();
  const std::string waiting = "EQP_LOG261221.log: waiting for the log, which is not there yet";
  EXPECT_TRUE(run.err_holds(waiting));
  std::this_thread::sleep_for(milliseconds(600));
  write_file(day_log_path(run.work(), "261221"), ev("10:00:00'000") + ev("10:00:01'000"));
  EXPECT_TRUE(run.out_holds(as_written(ev("10:00:01'000"))));
  EXPECT_EQ(count_of(run.err(), waiting), 1u) << run.err();
  // Wine turns SIGINT into the console's Ctrl-C, but SIGTERM ends it outright.
  if (windows_program()) {
    EXPECT_EQ(run.stop(SIGINT), "exit status 130");
  } else {
    EXPECT_EQ(run.stop(SIGTERM), "exit status 143");
  }
  EXPECT_EQ(run.out(), as_written(ev("10:00:01'000")));
}

// A log truncated, then one replaced: each is read from its beginning, its
// first line measured from nothing.
TEST(LiveWatch, ReadsATruncatedOrReplacedLogFromItsBeginning) {
  LiveRun run({"--watch", "--log", "equipment.log", "0.5"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000") + ev("10:00:01'000") + ev("10:00:02'000"));
  run.start();
  EXPECT_TRUE(run.out_holds(as_written(ev("10:00:02'000"))));
  write_file(log, ev("11:00:00'000"));  // shorter, the same file
  EXPECT_TRUE(run.err_holds("equipment.log: the log is shorter than what was read"));
  append_file(log, ev("11:00:05'000"));
  EXPECT_TRUE(run.out_holds(as_written(ev("11:00:05'000"))));
  const fs::path next = run.work() / "next.log";
  write_file(next, ev("12:00:00'000") + ev("12:00:00'100") + ev("12:00:03'000"));
  fs::rename(next, log);
  EXPECT_TRUE(run.err_holds("equipment.log: the log was replaced"));
  EXPECT_TRUE(run.out_holds(as_written(ev("12:00:03'000"))));
  EXPECT_EQ(run.stop(), "exit status 130");
  // 11:00:00 and 12:00:00 start their files: neither is measured from the
  // line before.
  EXPECT_EQ(run.out(), as_written(ev("10:00:01'000") + ev("10:00:02'000") + ev("11:00:05'000") +
                                  ev("12:00:03'000")));
}

TEST(LiveWatch, TakesAnUnfinishedLineOnlyWithItsLineFeed) {
  LiveRun run({"--watch", "--log", "equipment.log", "0.2"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000"));
  run.start();
  EXPECT_TRUE(run.err_holds("silent since 10:00:00'000"));
  append_file(log, "EQP 10:00:05'000 MOTOR LATE");
  std::this_thread::sleep_for(milliseconds(700));
  EXPECT_EQ(run.out(), "");
  append_file(log, " OK\n");
  EXPECT_TRUE(run.out_holds(as_written("EQP 10:00:05'000 MOTOR LATE OK\n")));
  EXPECT_EQ(run.stop(), "exit status 130");
}

// Midnight, on a clock set for the test: the rest of the day's log, its
// unfinished last line included, then the next day's, measured from it.
TEST(LiveWatch, GoesOnToTheNextDaysLogAcrossMidnight) {
  LiveRun run({"--watch", "--gap", "5"}, {"GAP_REPORT_TEST_NOW=261221 23:59:59'300"});
  write_file(day_log_path(run.work(), "261221"),
             ev("23:59:40'000") + ev("23:59:50'000") + "EQP 23:59:52'000 MOTOR LATE OK");
  run.start();
  EXPECT_TRUE(run.out_holds(as_written("+10.000s\t" + ev("23:59:50'000"))));
  // The log's last line is older than the threshold by the clock: said at once.
  EXPECT_TRUE(run.err_holds("silent since 23:59:50'000, +9."));
  write_file(day_log_path(run.work(), "261222"), ev("00:00:03'000"));
  EXPECT_TRUE(run.err_holds("following ./Log/Log[261222]/EQP_LOG261222.log"));
  EXPECT_TRUE(run.out_holds(as_written("+11.000s\t" + ev("00:00:03'000"))));
  // The unfinished line, taken at last, ended the silence told of.
  EXPECT_TRUE(
      run.err_holds("gap_report: the silence is over: +2.000s, 23:59:50'000 to 23:59:52'000"))
      << run.err();
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(run.out(),
            as_written("+10.000s\t" + ev("23:59:50'000") + "+11.000s\t" + ev("00:00:03'000")));
}

// A silence told of before midnight ends at the next day's first line with a
// time, and is told by the stamps across midnight.
TEST(LiveWatch, TellsTheEndOfASilenceAcrossMidnightByTheStamps) {
  LiveRun run({"--watch", "5"}, {"GAP_REPORT_TEST_NOW=261221 23:59:59'300"});
  write_file(day_log_path(run.work(), "261221"), ev("23:59:40'000") + ev("23:59:50'000"));
  run.start();
  EXPECT_TRUE(run.err_holds("silent since 23:59:50'000, +9."));
  write_file(day_log_path(run.work(), "261222"), "\n" + ev("00:00:03'000") + ev("00:00:04'000"));
  EXPECT_TRUE(run.out_holds(as_written(ev("00:00:03'000"))));
  EXPECT_TRUE(
      run.err_holds("gap_report: the silence is over: +13.000s, 23:59:50'000 to 00:00:03'000"))
      << run.err();
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "the silence is over"), 1u) << run.err();
}

// --on-silence: its values in the environment; a command that hangs holds
// nothing up, and one that fails is named.
TEST(LiveWatch, RunsTheSilenceCommandWithoutWaitingForIt) {
  const std::string hanging =
      windows_program()
          ? "echo %GAP_REPORT_DAY% %GAP_REPORT_SINCE% %GAP_REPORT_SILENT_MS%> told.txt & "
            "ping -n 4 127.0.0.1 >NUL"
          : "echo \"$GAP_REPORT_DAY $GAP_REPORT_SINCE $GAP_REPORT_SILENT_MS $GAP_REPORT_LOG\" "
            "> told.txt; sleep 3";
  LiveRun run({"--watch", "--on-silence", hanging, "261221", "0.3"});
  write_file(day_log_path(run.work(), "261221"), ev("10:00:00'000"));
  run.start();
  EXPECT_TRUE(run.err_holds("silent since 10:00:00'000"));
  const fs::path told = run.work() / "told.txt";
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!fs::exists(told) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(20));
  std::this_thread::sleep_for(milliseconds(100));
  const std::string values = fs::exists(told) ? read_file(told) : "";
  EXPECT_EQ(values.rfind("261221 10:00:00'000 3", 0), 0u) << values;
  if (!windows_program()) {
    EXPECT_NE(values.find("EQP_LOG261221.log"), std::string::npos);
  }
  // The command still runs: the watch goes on.
  append_file(day_log_path(run.work(), "261221"), ev("10:00:01'000"));
  EXPECT_TRUE(run.out_holds(as_written(ev("10:00:01'000"))));
  EXPECT_TRUE(run.err_holds("--on-silence command still running: not started again"));
  EXPECT_EQ(run.stop(), "exit status 130");
}

TEST(LiveWatch, NamesTheStatusOfAFailingSilenceCommand) {
  LiveRun run({"--watch", "--on-silence", "exit 3", "--log", "equipment.log", "0.2"});
  write_file(run.work() / "equipment.log", ev("10:00:00'000"));
  run.start();
  EXPECT_TRUE(run.err_holds("gap_report: --on-silence command ended with exit status 3"));
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(run.out(), "");
}

// --check on today's log, by the clock set for the test: the time since the
// last line counts as a silence still going on.
TEST(LiveCheck, CountsTheSilenceUntilNowOnTodaysLog) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {"today, silent for 40 s",
       {"--check", "261221", "30"},
       1,
       "SILENCE WARNING - silent since 10:00:20.000, +40."},
      {"today, above --critical",
       {"--check", "--critical", "35", "261221", "30"},
       2,
       "SILENCE CRITICAL - silent since 10:00:20.000, +40."},
      {"today, below the threshold",
       {"--check", "261221", "60"},
       0,
       "SILENCE OK - no silence above 60s (2 lines) | longest=20.000s;60;;0 ongoing=40."},
      {"yesterday's log, until now",
       {"--check", "--until-now", "--log", "EQP_LOG261220.log", "30"},
       1,
       "SILENCE WARNING - silent since 10:00:20.000, +24h00m40."},
      {"yesterday's log", {"--check", "--log", "EQP_LOG261220.log", "30"}, 0, "SILENCE OK - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run(c.args, {"GAP_REPORT_TEST_NOW=261221 10:01:00'000"});
    write_file(day_log_path(run.work(), "261221"), ev("10:00:00'000") + ev("10:00:20'000"));
    write_file(run.work() / "EQP_LOG261220.log", ev("10:00:00'000") + ev("10:00:20'000"));
    run.start();
    EXPECT_EQ(run.end(), "exit status " + std::to_string(c.status));
    EXPECT_EQ(run.out().rfind(c.line, 0), 0u) << run.out();
  }
}

}  // namespace
