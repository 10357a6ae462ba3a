// Copyright 2026 The gap_report authors.
//
// When the watch tells of the silence going on: once it lasts longer than
// the threshold or, with planned quiet periods (--planned), once its
// unplanned part does. A silence within planned time is told of only when
// it outlasts it: the moment it falls due may lie after a period's end.

#ifndef GAP_REPORT_RUNS_WATCH_RULE_H_
#define GAP_REPORT_RUNS_WATCH_RULE_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "days/calendar.h"
#include "days/planned_schedule.h"
#include "scan/gap_rule.h"

/// The watch's rule for a silence from a stamp of the day being watched
/// (below 0 for one carried from the day before) that has lasted so long.
class WatchRule {
 public:
  /// The threshold's rule; `schedule` is --planned's, null without it.
  WatchRule(float threshold_seconds, std::shared_ptr<const PlannedSchedule> schedule);

  /// The silences from now on are measured in the stamps of `day`'s log
  /// (none for a log on no date).
  void set_day(const std::optional<CalendarDay>& day);

  /// Whether the silence from `start_ms` that has lasted `silent_ms` is
  /// above the threshold.
  bool is_above(int64_t start_ms, int64_t silent_ms) const {
    return rule_.is_above(silent_ms - planned_ms(start_ms, silent_ms));
  }
  /// How long the silence from `start_ms` lasts once it is above the
  /// threshold; kNever where planned time holds it below for good.
  int64_t due_ms(int64_t start_ms);
  /// Its part in planned time once it has lasted `silent_ms`; 0 without
  /// --planned.
  int64_t planned_ms(int64_t start_ms, int64_t silent_ms) const;

  /// The rule of a silence from no known stamp: the threshold's alone.
  const GapRule& plain() const { return rule_; }

  static constexpr int64_t kNever = INT64_MAX;

 private:
  /// The length of the silence from `start_ms` whose unplanned part reaches
  /// `unplanned_ms`, found from the planned stretches ahead.
  int64_t length_with_unplanned(int64_t start_ms, int64_t unplanned_ms) const;

  GapRule rule_;
  std::shared_ptr<const PlannedSchedule> schedule_;
  std::optional<DayPlannedTime> planned_;
  /// The last answer of due_ms(), and the start it was for.
  std::optional<int64_t> due_start_ms_;
  int64_t due_length_ms_ = 0;
};

#endif  // GAP_REPORT_RUNS_WATCH_RULE_H_
