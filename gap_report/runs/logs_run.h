// Copyright 2026 The gap_report authors.
//
// The argument mode's report: the logs of a command line read one after
// another into one report, a silence carried across each midnight between
// two days in turn, and the days' page gathered on the way.

#ifndef GAP_REPORT_RUNS_LOGS_RUN_H_
#define GAP_REPORT_RUNS_LOGS_RUN_H_

#include <optional>
#include <vector>

#include "cli/command_line.h"
#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "outputs/day_metrics.h"
#include "page/day_timeline.h"
#include "page/days_page.h"
#include "page/timeline_page.h"
#include "runs/day_scan.h"
#include "runs/summary_periods.h"
#include "scan/day_summary.h"

class ReportBuffer;

/// A run of the scan over the logs of a command line, into one report.
class LogsRun {
 public:
  LogsRun(const CommandLine& line, ReportBuffer* report);

  /// Reads every log; returns the exit status.
  int run();

  /// Ends the page of several days; false when it could not be written.
  bool finish_days_page() { return days_page_->finish(total_); }
  bool has_days_page() const { return days_page_.has_value(); }

  /// The day's timeline of the last log read, for the page; empty when no
  /// log could be opened.
  const std::optional<DayTimeline>& timeline() const { return timeline_; }
  /// With --per-unit, the lanes of the units of the last log read.
  const std::optional<UnitLanes>& lanes() const { return lanes_; }
  bool read_error() const { return read_error_; }
  /// With --metrics, each log's, in turn.
  const std::vector<DayMetrics>& metrics() const { return metrics_; }

 private:
  void read_log(const DayLog& log);
  /// After `day`'s scan: the units' ends, the summary's row, the page, the
  /// metrics.
  void end_day(DayScan* day, bool complete);
  void add_to_page(DayScan* day, bool complete);
  /// With --per-unit, after a log's scan: says that the table of units
  /// overflowed, and, when the whole log was read, tells the units silent to
  /// its end: as records, as rows of the summary, or on standard error. With
  /// --summary, one row per unit comes before the day's. The day's rule
  /// (its planned time with --planned) tells who is silent to the end.
  /// Returns, with --summary's costs, the units' added up.
  std::optional<AvailabilityShare> end_units(const DayScan& day, bool complete);
  /// Says `text` of `log` on standard error, naming the log where the run does.
  void say_of(const DayLog& log, const std::string& text) const;

  const CommandLine& line_;
  ReportBuffer* report_;
  RunOutputs outputs_;
  MidnightCarry carry_;
  DaySummary total_{0};
  /// With --summary and --planned, --by or --shifts: what the days'
  /// silences cost together.
  AvailabilityShare total_costs_;
  /// With --by or --shifts, the rows of each day's hours or shifts.
  std::optional<SummaryPeriods> periods_;
  std::optional<DayTimeline> timeline_;
  std::optional<UnitLanes> lanes_;
  std::optional<DaysPage> days_page_;
  std::vector<DayMetrics> metrics_;
  bool read_error_ = false;
  int status_ = kExitOk;
};

#endif  // GAP_REPORT_RUNS_LOGS_RUN_H_
