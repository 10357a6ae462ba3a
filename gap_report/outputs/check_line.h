// Copyright 2026 The gap_report authors.
//
// The line of --check: the answer of a monitoring check, in the plugin convention that
// Nagios, Icinga, Naemon, NSClient++ and other monitoring systems run on
// every host: one line, and an exit status that names its word.
//
//   SILENCE WARNING - longest silence +40.000s, 08:00:10'000 to 08:00:50'000 (3 lines) |
//   longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0
//
// (one line; the figures after '|' are the performance data).

#ifndef GAP_REPORT_OUTPUTS_CHECK_LINE_H_
#define GAP_REPORT_OUTPUTS_CHECK_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scan/day_summary.h"

/// The check's exit statuses and the words they stand for.
enum CheckStatus {
  kCheckOk = 0,        ///< no silence above THRESHOLD
  kCheckWarning = 1,   ///< a silence above THRESHOLD
  kCheckCritical = 2,  ///< a silence above --critical
  kCheckUnknown = 3,   ///< the log cannot be opened or read, or the command line is refused
};

/// What the check is measured against.
struct CheckLimits {
  float warning_seconds = 0;
  std::optional<float> critical_seconds;
};

/// The figures of the log: the scan's, and the silence from its last line
/// until now when that counts (today's log, or --until-now).
struct CheckFigures {
  DaySummary summary;
  std::optional<int64_t> ongoing_ms;
};

/// The status the figures give.
CheckStatus check_status(const CheckFigures& figures, const CheckLimits& limits);

/// The check's line, its line feed included, for the status check_status()
/// gives.
std::string check_line(const CheckFigures& figures, const CheckLimits& limits);

/// The line of a check that could not be made: UNKNOWN and why.
std::string unknown_check_line(std::string_view why);

#endif  // GAP_REPORT_OUTPUTS_CHECK_LINE_H_
