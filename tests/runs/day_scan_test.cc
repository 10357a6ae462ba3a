// Copyright 2026 The gap_report authors.

#include "runs/day_scan.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "fixtures.h"
#include "memory_source.h"
#include "outputs/day_metrics.h"
#include "scan/log_reader.h"
#include "scan/report_buffer.h"

namespace {

// Checks how scanning one day's log, with the last stamp of the day before carried in, turns a
// command line into written output and gathered figures. Each test builds a CommandLine and hands
// it to `scan_next_day`, which feeds the same three-line log from memory through reader and scan
// into a string. What was written is compared as text; the scan's own state is checked in the
// `look` callback, which runs while the scan still exists. With the threshold at 30 seconds, both
// the two-minute silence over midnight and the 40-second one after it count.
constexpr int32_t k2359 = (23 * 60 + 59) * 60 * 1000;

/// The day after one whose last stamp was 23:59:00'000: a note, then a line
/// two minutes after that stamp, then one 40 seconds later.
const std::string kNextDay = "-- operator note --\n" + ev("00:01:00'000") + ev("00:01:40'000");

/// Scans kNextDay as `line` asks, from the carry of 23:59:00'000, and
/// returns what it wrote; `look` sees the scan after it.
std::string scan_next_day(
    const CommandLine& line, const std::function<void(DayScan*)>& look = [](DayScan*) {}) {
  const DayLog log = DayLog::of_day("261222");
  MemorySource source(kNextDay);
  LogReader reader(&source);
  std::string written;
  ReportBuffer report([&](std::string_view text) {
    written += text;
    return true;
  });
  // The locals are declared in order of dependence: each object takes pointers to ones declared
  // above it, so they are destroyed only after it.
  RunOutputs run_outputs(line, &report);
  DayScan day(line, log, MidnightCarry(k2359, 1), &run_outputs);
  // A failed expectation does not return here, so `look` still runs and the text is still
  // returned.
  EXPECT_TRUE(day.scan(&reader));
  // The scan is a local, so `look` must not keep the pointer after it returns.
  look(&day);
  // Text can still be held in the buffer; without this it could be missing from the returned
  // string.
  report.flush();
  return written;
}

struct Output {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*ask)(CommandLine* line);
  const char* written;
};

/// The logs of a run of two days, of which `DayScan` reads the second.
std::vector<DayLog> two_days() {
  return {DayLog::of_day("261221"), DayLog::of_day("261222")};
}

TEST(DayScan, WritesTheOutputTheCommandLineAsksForFromTheCarriedStamp) {
  const Output outputs[] = {
      {"text", [](CommandLine*) {},
       "EQP 00:01:00'000 MOTOR RUN OK\nEQP 00:01:40'000 MOTOR RUN OK\n"},
      {"gap", [](CommandLine* line) { line->show_gap = true; },
       "+2m00.000s\tEQP 00:01:00'000 MOTOR RUN OK\n+40.000s\tEQP 00:01:40'000 MOTOR RUN OK\n"},
      {"several days", [](CommandLine* line) { line->logs = two_days(); },
       "261222\tEQP 00:01:00'000 MOTOR RUN OK\n261222\tEQP 00:01:40'000 MOTOR RUN OK\n"},
      {"several days with gap",
       [](CommandLine* line) {
         // The scan still reads one log; the longer list alone brings in the day column.
         line->logs = two_days();
         line->show_gap = true;
       },
       "261222\t+2m00.000s\tEQP 00:01:00'000 MOTOR RUN OK\n"
       "261222\t+40.000s\tEQP 00:01:40'000 MOTOR RUN OK\n"},
      {"JSON Lines", [](CommandLine* line) { line->format = OutputFormat::kJsonLines; },
       "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":\"23:59:00'"
       "000\","
       "\"end\":\"00:01:00'000\",\"gap_ms\":120000,\"line_number\":2,"
       "\"line\":\"EQP 00:01:00'000 MOTOR RUN OK\",\"start_at\":\"2026-12-21T23:59:00.000\","
       "\"end_at\":\"2026-12-22T00:01:00.000\"}\n"
       "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":\"00:01:00'"
       "000\","
       "\"end\":\"00:01:40'000\",\"gap_ms\":40000,\"line_number\":3,"
       "\"line\":\"EQP 00:01:40'000 MOTOR RUN OK\",\"start_at\":\"2026-12-22T00:01:00.000\","
       "\"end_at\":\"2026-12-22T00:01:40.000\"}\n"},
      {"summary", [](CommandLine* line) { line->summary = true; }, ""},
      {"check", [](CommandLine* line) { line->check = true; }, ""},
  };
  for (const Output& output : outputs) {
    SCOPED_TRACE(output.name);
    // A fresh command line for each case keeps one case's options out of the next.
    CommandLine line;
    line.threshold_seconds = 30;
    output.ask(&line);
    EXPECT_EQ(scan_next_day(line), output.written);
  }
}

TEST(DayScan, GathersTheFiguresOnlyWhereTheRunReadsThem) {
  struct Figures {
    const char* name;
    void (*ask)(CommandLine* line);
    // The note counts as a line too, hence 3 where figures are gathered.
    uint64_t lines;  ///< 0: not gathered
  };
  const Figures cases[] = {
      {"plain report", [](CommandLine*) {}, 0},
      {"summary", [](CommandLine* line) { line->summary = true; }, 3},
      {"watch", [](CommandLine* line) { line->watch = true; }, 3},
      {"check", [](CommandLine* line) { line->check = true; }, 3},
      {"page of one day", [](CommandLine* line) { line->html_path = "page.html"; }, 0},
      {"page of several days",
       [](CommandLine* line) {
         line->html_path = "page.html";
         line->logs = two_days();
       },
       3},
  };
  for (const Figures& c : cases) {
    SCOPED_TRACE(c.name);
    CommandLine line;
    line.threshold_seconds = 30;
    c.ask(&line);
    scan_next_day(line, [&](DayScan* day) {
      EXPECT_EQ(day->summary().lines(), c.lines);
      if (c.lines > 0) {
        // The silence across midnight counts from the day before's stamp.
        EXPECT_EQ(day->summary().silences(), 2u);
        EXPECT_EQ(day->summary().longest_ms(), 120000);
        // The start stays a time of day on the day before, not a negative offset from midnight.
        EXPECT_EQ(day->summary().longest_start_ms(), k2359);
      }
      // The timeline follows the page alone: the page of one day has one although its figures stay
      // at 0.
      EXPECT_EQ(day->timeline().has_value(), line.html_path.has_value());
      EXPECT_EQ(day->units(), nullptr);
    });
  }
}

TEST(DayScan, GathersTheMetricsOutsideTheWatch) {
  CommandLine line;
  line.threshold_seconds = 30;
  line.metrics_path = "gap_report.prom";
  scan_next_day(line, [](DayScan* day) {
    // The fatal form guards the dereference below; it leaves only this lambda, not the whole test.
    ASSERT_NE(day->metrics(), nullptr);
    const DayMetrics metrics = day->metrics()->day_metrics(day->state(), true);
    EXPECT_TRUE(metrics.down_reason.empty());
    EXPECT_EQ(metrics.figures.lines, 3u);
    // The silence across midnight counts from the day before's stamp.
    EXPECT_EQ(metrics.figures.silences, 2u);
    EXPECT_EQ(metrics.figures.longest_ms, 120000);
  });
  // The watch's metrics are its summary's.
  line.watch = true;
  // `metrics_path` is still set from the first scan, so the watch alone accounts for the null
  // metrics.
  scan_next_day(line, [](DayScan* day) {
    EXPECT_EQ(day->metrics(), nullptr);
    EXPECT_EQ(day->summary().lines(), 3u);
  });
}

TEST(DayScan, MeasuresEachUnitWithinItsOwnLog) {
  CommandLine line;
  line.threshold_seconds = 30;
  line.per_unit = true;
  line.format = OutputFormat::kJsonLines;
  const std::string written = scan_next_day(line, [](DayScan* day) {
    EXPECT_NE(day->units(), nullptr);
    // The helper passes in the 23:59:00'000 carry here as well, yet it is not active with units
    // measured separately, so the two-minute silence is absent from the output.
    EXPECT_FALSE(day->carry().active());
  });
  // The unit's first line is measured from nothing; the second from it.
  EXPECT_EQ(written,
            "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
            "\"00:01:00'000\",\"end\":\"00:01:40'000\",\"gap_ms\":40000,\"line_number\":3,"
            "\"line\":\"EQP 00:01:40'000 MOTOR RUN OK\",\"unit\":\"MOTOR\",\"ongoing\":false,"
            "\"start_at\":\"2026-12-22T00:01:00.000\",\"end_at\":\"2026-12-22T00:01:40.000\"}\n");
}

}  // namespace
