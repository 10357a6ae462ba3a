// Copyright 2026 The gap_report authors.
//
// The logs a run reads, one after another: each with the name its lines are
// told by and, where it is known, its calendar day.

#ifndef GAP_REPORT_DAYS_DAY_LOG_H_
#define GAP_REPORT_DAYS_DAY_LOG_H_

#include <optional>
#include <string>
#include <string_view>

#include "days/calendar.h"

/// The day's log, relative to the working directory.
std::string build_log_path(const std::string& day_code);

/// The path that names standard input as a log.
inline constexpr std::string_view kStandardInputPath = "-";

/// One log of a run.
struct DayLog {
  /// What is opened: the day's path, a --log FILE, or "-" for standard input.
  std::string path;
  /// The day as given, or as the log's name gives it; empty for a file
  /// without a day.
  std::string day_code;
  /// The calendar day, when `day_code` is a yymmdd date.
  std::optional<CalendarDay> date;

  /// How its lines and messages are told apart from another log's: the day,
  /// or for a file without one its name as given.
  const std::string& label() const { return day_code.empty() ? path : day_code; }
  /// How the log is named to the operator: its path, or "standard input".
  std::string shown_path() const { return path == kStandardInputPath ? "standard input" : path; }

  /// The day's log, ./Log/Log[D]/EQP_LOGD.log.
  static DayLog of_day(const std::string& day_code);
  /// A --log FILE, whose day is taken from its name where that ends in
  /// EQP_LOGyymmdd.log.
  static DayLog of_file(const std::string& path);
};

/// Whether a silence runs on from `earlier` into `later` across midnight:
/// both have dates and `later` is the next day.
inline bool runs_on_into(const DayLog& earlier, const DayLog& later) {
  return earlier.date && later.date && is_next_day(*earlier.date, *later.date);
}

#endif  // GAP_REPORT_DAYS_DAY_LOG_H_
