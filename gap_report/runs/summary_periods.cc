// Copyright 2026 The gap_report authors.

#include "runs/summary_periods.h"

#include <cstdio>

#include "scan/milliseconds.h"

namespace {

/// `ms` from midnight as HH:MM.
std::string hours_and_minutes(int32_t ms) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", ms / kMsPerHour % 24, ms / kMsPerMinute % 60);
  return text;
}

/// Whether an hour tells anything: lines, a silence or planned time in it.
bool shows(const AvailabilityShare& hour) {
  return hour.lines != 0 || hour.silences != 0 || hour.unplanned_silent_ms != 0 ||
         hour.planned_ms != 0;
}

}  // namespace

std::string SummaryPeriods::period_name(int32_t start_ms, int32_t end_ms) const {
  if (line_.by_hour) return hours_and_minutes(start_ms);
  return hours_and_minutes(start_ms) + "-" + hours_and_minutes(end_ms);
}

void SummaryPeriods::write_day(const DayLog& log, const DayAvailability& availability) {
  if (line_.by_hour) {
    for (int hour = 0; hour < 24; ++hour) {
      if (shows(availability.hour(hour)))
        outputs_->write_period(log, period_name(hour * kMsPerHour, 0), availability.hour(hour));
    }
    return;
  }
  const std::vector<int32_t>& starts = line_.shift_starts;
  // With a first shift after midnight, the day's first stretch is the end of
  // the day before's last shift.
  const bool runs_past_midnight = starts.front() != 0;
  size_t first = 0;
  if (runs_past_midnight) {
    first = 1;
    if (held_log_ != nullptr && runs_on_into(*held_log_, log)) {
      // A silence that ran on from the shift into this day is its, from
      // the shift's start.
      held_.unplanned_silent_ms +=
          availability.unplanned_before_midnight_ms(int64_t{starts.back()} - kMsPerDay);
      held_ += availability.stretch(0);
      outputs_->write_period(*held_log_, period_name(starts.back(), starts.front()), held_);
      held_log_ = nullptr;
    } else {
      // Its start is in no day read: the part read, on its own.
      flush();
      outputs_->write_period(log, period_name(0, starts.front()), availability.stretch(0));
    }
  }
  for (size_t index = first; index < availability.stretch_count(); ++index) {
    const size_t shift = index - first;
    const bool last = shift + 1 == starts.size();
    if (last && runs_past_midnight) {
      held_log_ = &log;
      held_ = availability.stretch(index);
      continue;
    }
    outputs_->write_period(log, period_name(starts[shift], last ? 0 : starts[shift + 1]),
                           availability.stretch(index));
  }
}

void SummaryPeriods::flush() {
  if (held_log_ == nullptr) return;
  outputs_->write_period(*held_log_,
                         period_name(line_.shift_starts.back(), line_.shift_starts.front()), held_);
  held_log_ = nullptr;
}
