// Copyright 2026 The gap_report authors.
//
// The line of --check: the answer of a monitoring check, in the plugin convention that
// Nagios, Icinga, Naemon, NSClient++ and other monitoring systems run on
// every host: one line, and an exit status that names its word.
//
//   SILENCE WARNING - longest silence +40.000s, 08:00:10.000 to 08:00:50.000 (3 lines) |
//   longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0
//
// (one line; the figures after '|' are the performance data). The text before
// the '|' holds none, nor any other byte a monitoring engine takes out of a
// plugin's output (` ~ $ & ' " < >) where the check writes it itself: the
// stamps are written 08:00:10.000, and a '|' of a DAY or a path becomes '!'.

#ifndef GAP_REPORT_OUTPUTS_CHECK_LINE_H_
#define GAP_REPORT_OUTPUTS_CHECK_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "outputs/check_range.h"

/// The check's exit statuses and the words they stand for.
enum CheckStatus {
  kCheckOk = 0,        ///< the longest silence is in neither range's alert
  kCheckWarning = 1,   ///< in the warning range's (above THRESHOLD)
  kCheckCritical = 2,  ///< in the critical range's (above --critical)
  kCheckUnknown = 3,   ///< the log cannot be opened or read, or the command line is refused
};

/// What the check is measured against: the warning range (-w, or THRESHOLD),
/// and the critical one where it is given.
struct CheckLimits {
  CheckRange warning;
  std::optional<CheckRange> critical;
};

/// One silence: its length and its two stamps. With planned quiet periods
/// (--planned), only its unplanned part is measured against the ranges.
struct CheckSilence {
  int64_t ms = 0;
  int32_t start_ms = 0;
  int32_t end_ms = 0;
  /// Its part in planned time.
  int64_t planned_ms = 0;

  int64_t unplanned_ms() const { return ms - planned_ms; }
};

/// The silence from the last time known until now: from the log's last
/// stamp, the day before's (`days_before` 1), or the start of the day.
struct OngoingSilence {
  int64_t ms = 0;
  int32_t since_ms = 0;
  int32_t days_before = 0;
  /// Its part in planned time.
  int64_t planned_ms = 0;
  /// The label of the planned period now is in, if any.
  std::optional<std::string> period_label;
};

/// The figures of the log: the longest silence between its lines (whatever
/// its length), how many silences alert in the warning range, and the silence
/// until now when that counts (today's log, or --until-now).
struct CheckFigures {
  uint64_t lines = 0;
  std::optional<CheckSilence> longest;
  uint64_t alerting_silences = 0;
  std::optional<OngoingSilence> ongoing;
};

/// The status the figures give: that of the longest silence, the ongoing one
/// included.
CheckStatus check_status(const CheckFigures& figures, const CheckLimits& limits);

/// The check's line, its line feed included, for the status check_status()
/// gives.
std::string check_line(const CheckFigures& figures, const CheckLimits& limits);

/// The line of a check that could not be made: UNKNOWN and why.
std::string unknown_check_line(std::string_view why);

/// A stamp as the check writes it: "08:00:10.000".
std::string check_stamp(int32_t stamp_ms);

#endif  // GAP_REPORT_OUTPUTS_CHECK_LINE_H_
