// Copyright 2026 The gap_report authors.
//
// The log a watch follows: the day's, or a --log file, and, where no DAY
// was given, the next day's log when it comes.

#ifndef GAP_REPORT_RUNS_WATCHED_LOG_H_
#define GAP_REPORT_RUNS_WATCHED_LOG_H_

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "days/day_log.h"

/// Which log the watch reads, and the day it belongs to (empty for a --log
/// file whose name gives none).
struct WatchedLog : DayLog {
  bool follows_days = false;  ///< no DAY given: the next day's log follows

  /// The day's log, `follows_days` or not.
  static WatchedLog of_day(const std::string& day_code, bool follows_days);
  /// The log `line` names, or today's, which the next day's follows.
  static WatchedLog first_of(const CommandLine& line);

  /// The log of the day after this one (or of today, where days were
  /// skipped) when it is there, with its day.
  std::optional<WatchedLog> next_day() const;
};

#endif  // GAP_REPORT_RUNS_WATCHED_LOG_H_
