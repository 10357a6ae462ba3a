// Copyright 2026 The gap_report authors.
//
// The planned quiet time of the day being scanned (--planned): lunch
// breaks, shift changes, weekends. A silence's planned part is where it
// overlaps that time; the rule measures only the rest against the
// threshold (gap_rule.h).

#ifndef GAP_REPORT_SCAN_PLANNED_TIME_H_
#define GAP_REPORT_SCAN_PLANNED_TIME_H_

#include <cstdint>

/// Planned time, in the stamps of one day: milliseconds from its midnight,
/// below 0 for the days before it (a silence carried across midnight) and
/// from kMsPerDay on for the days after.
class PlannedTime {
 public:
  virtual ~PlannedTime() = default;
  /// The planned milliseconds within [from_ms, to_ms); 0 when to_ms is not
  /// after from_ms. Called for each silence the threshold alone would
  /// report, on every line at threshold 0: cheap where nothing is planned.
  virtual int64_t planned_ms_within(int64_t from_ms, int64_t to_ms) const = 0;
};

#endif  // GAP_REPORT_SCAN_PLANNED_TIME_H_
