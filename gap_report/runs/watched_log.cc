// Copyright 2026 The gap_report authors.

#include "runs/watched_log.h"

#include <vector>

#include "days/live_clock.h"
#include "platform/platform.h"

WatchedLog WatchedLog::of_day(const std::string& day_code, bool follows_days) {
  WatchedLog log;
  static_cast<DayLog&>(log) = DayLog::of_day(day_code);
  log.follows_days = follows_days;
  return log;
}

WatchedLog WatchedLog::first_of(const CommandLine& line) {
  if (line.logs.empty()) return of_day(pc_now().day_code, true);
  WatchedLog log;
  // Only the DayLog part is assigned, so follows_days stays false and the watch never moves on
  // from a named log to the next day's.
  static_cast<DayLog&>(log) = line.logs[0];
  return log;
}

// The following day is tried before today: with a log of the 3rd on the 6th, the 4th comes first,
// then the 6th; the 5th is not tried.
std::optional<WatchedLog> WatchedLog::next_day() const {
  std::vector<std::string> candidates;
  if (std::optional<std::string> next = next_day_code(day_code)) candidates.push_back(*next);
  const std::string today = pc_now().day_code;
  if (day_number_of(today) > day_number_of(day_code) &&
      (candidates.empty() || today != candidates.front()))
    candidates.push_back(today);
  for (const std::string& day : candidates) {
    WatchedLog next = of_day(day, true);
    // A day counts only once its file is there.
    if (regular_file_id(next.path)) return next;
  }
  return std::nullopt;
}
