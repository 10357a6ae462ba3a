// Copyright 2026 The gap_report authors.

#include "days/day_log.h"

// Names a day's log and builds DayLog values from a day or a path. A code that is no calendar date
// is kept but leaves `date` empty, so runs_on_into never joins that log to another.
std::string build_log_path(const std::string& day_code) {
  return "./Log/Log[" + day_code + "]/EQP_LOG" + day_code + ".log";
}

DayLog DayLog::of_day(const std::string& day_code) {
  DayLog log;
  log.path = build_log_path(day_code);
  log.day_code = day_code;
  log.date = parse_day_code(day_code);
  return log;
}

DayLog DayLog::of_file(const std::string& path) {
  DayLog log;
  log.path = path;
  if (std::optional<std::string> day_code = day_code_of_log_name(path)) {
    log.day_code = *day_code;
    log.date = parse_day_code(*day_code);
  }
  return log;
}
