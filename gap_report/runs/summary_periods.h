// Copyright 2026 The gap_report authors.
//
// --summary --by hour and --shifts: the rows of each day's hours or shifts,
// written as each day ends. A shift that runs past midnight is the day's it
// started: its part after midnight comes from the next day's scan, and its
// row is held until then (written when the next log is not the next day's,
// or the days end).

#ifndef GAP_REPORT_RUNS_SUMMARY_PERIODS_H_
#define GAP_REPORT_RUNS_SUMMARY_PERIODS_H_

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "days/day_log.h"
#include "outputs/day_availability.h"
#include "runs/day_scan.h"

/// The rows of the hours or shifts of a run's days, in turn.
class SummaryPeriods {
 public:
  SummaryPeriods(const CommandLine& line, RunOutputs* outputs) : line_(line), outputs_(outputs) {}

  /// The rows of `log`'s day, by hour or by shift, from `availability`: the
  /// shift held from the day before first, when `log` is the next day's.
  void write_day(const DayLog& log, const DayAvailability& availability);
  /// Writes the shift held, if any: before a log that is not read, and
  /// after the last.
  void flush();

 private:
  /// The name of the stretch from `start_ms` to `end_ms`: "12:00" for an
  /// hour, "06:00-14:00" for a shift.
  std::string period_name(int32_t start_ms, int32_t end_ms) const;

  const CommandLine& line_;
  RunOutputs* outputs_;
  /// The shift that runs past midnight: its log, and its part so far.
  const DayLog* held_log_ = nullptr;
  AvailabilityShare held_;
};

#endif  // GAP_REPORT_RUNS_SUMMARY_PERIODS_H_
