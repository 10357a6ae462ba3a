// Copyright 2026 The gap_report authors.

#include "runs/watch_rule.h"

#include <utility>
#include <vector>

#include "scan/milliseconds.h"

WatchRule::WatchRule(float threshold_seconds, std::shared_ptr<const PlannedSchedule> schedule)
    : rule_(threshold_seconds), schedule_(std::move(schedule)) {}

void WatchRule::set_day(const std::optional<CalendarDay>& day) {
  due_start_ms_.reset();
  if (schedule_) planned_.emplace(*schedule_, day);
}

int64_t WatchRule::due_ms(int64_t start_ms) {
  // Above the threshold from one millisecond past the longest quiet gap.
  const int64_t unplanned_ms = rule_.largest_quiet_ms() + 1;
  if (!planned_ || unplanned_ms <= 0) return unplanned_ms;
  if (due_start_ms_ != start_ms) {
    due_length_ms_ = length_with_unplanned(start_ms, unplanned_ms);
    due_start_ms_ = start_ms;
  }
  return due_length_ms_;
}

int64_t WatchRule::planned_ms(int64_t start_ms, int64_t silent_ms) const {
  return planned_ ? planned_->planned_ms_within(start_ms, start_ms + silent_ms) : 0;
}

int64_t WatchRule::length_with_unplanned(int64_t start_ms, int64_t unplanned_ms) const {
  // The unplanned time ahead is what lies between the planned stretches:
  // walked a window at a time, each at least a day beyond what is still
  // needed, the stretches cut at its end taken up again by the next.
  // Beyond the span the schedule measures exactly, a silence still within
  // planned time is taken to stay there.
  constexpr int64_t kLongestLookMs = kMaxPlannedWindowDays * kMsPerDay;
  int64_t at_ms = start_ms;
  int64_t needed_ms = unplanned_ms;
  while (at_ms - start_ms < kLongestLookMs) {
    const int64_t window_end_ms = at_ms + needed_ms + kMsPerDay;
    for (const PlannedStretch& stretch : planned_->stretches_within(at_ms, window_end_ms)) {
      if (stretch.start_ms - at_ms >= needed_ms) return at_ms + needed_ms - start_ms;
      needed_ms -= stretch.start_ms - at_ms;
      at_ms = stretch.end_ms;
    }
    if (window_end_ms - at_ms >= needed_ms) return at_ms + needed_ms - start_ms;
    needed_ms -= window_end_ms - at_ms;
    at_ms = window_end_ms;
  }
  return kNever;
}
