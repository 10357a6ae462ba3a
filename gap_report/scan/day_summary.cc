// Copyright 2026 The gap_report authors.

#include "scan/day_summary.h"

#include <algorithm>

#include "scan/milliseconds.h"

namespace {

constexpr int64_t kShareUnits = 1000000;  ///< ten to the kShareDecimals

}  // namespace

// The start is found back from the end, then both are cut to 0 and 24 hours: an end at 1000 with a
// gap of 5000 starts at -4000 and counts 1000. A silence wholly outside the day counts 0.
int64_t DaySummary::within_day_ms(int32_t end_ms, int64_t gap_ms) {
  const int64_t start_ms = end_ms - gap_ms;
  const int64_t part = std::min<int64_t>(end_ms, kMsPerDay) - std::max<int64_t>(start_ms, 0);
  return std::max<int64_t>(part, 0);
}

void DaySummary::add_silence(int32_t start_ms, int32_t end_ms, int64_t gap_ms) {
  ++silences_;
  silent_ms_ += within_day_ms(end_ms, gap_ms);
  // The count is already raised, so 1 means the first silence, taken whatever its length; among
  // equals the earliest stays.
  if (gap_ms > longest_ms_ || silences_ == 1) {
    longest_ms_ = gap_ms;
    longest_start_ms_ = start_ms;
    longest_end_ms_ = end_ms;
  }
}

// Goes through add() so that the longest silence is chosen by the same rule; silent_ms is added as
// given, not cut to the day here.
void DaySummary::add_counted_silences(uint64_t silences, uint64_t planned_silences,
                                      int64_t silent_ms, int64_t longest_ms,
                                      int32_t longest_start_ms, int32_t longest_end_ms) {
  DaySummary counted(0);
  counted.silences_ = silences;
  counted.planned_silences_ = planned_silences;
  counted.silent_ms_ = silent_ms;
  counted.longest_ms_ = longest_ms;
  counted.longest_start_ms_ = longest_start_ms;
  counted.longest_end_ms_ = longest_end_ms;
  add(counted);
}

void DaySummary::add(const DaySummary& day) {
  lines_ += day.lines_;
  // Read before the sum below, which would hide that no longest silence was held yet.
  const bool had_silences = silences_ != 0;
  silences_ += day.silences_;
  planned_silences_ += day.planned_silences_;
  silent_ms_ += day.silent_ms_;
  if (day.silences_ != 0 && (!had_silences || day.longest_ms_ > longest_ms_)) {
    longest_ms_ = day.longest_ms_;
    longest_start_ms_ = day.longest_start_ms_;
    longest_end_ms_ = day.longest_end_ms_;
  }
  if (day.has_stamps_) {
    // Summaries must be added in time order: the first stamp is kept, the last overwritten.
    if (!has_stamps_) first_ms_ = day.first_ms_;
    has_stamps_ = true;
    last_ms_ = day.last_ms_;
  }
  days_ += day.days_;
}

int64_t DaySummary::silent_share_millionths() const {
  if (days_ == 0) return 0;
  const int64_t time_ms = static_cast<int64_t>(days_) * kMsPerDay;
  // Half the divisor rounds to the nearest: 50 ms in one day is 0.58 millionths and gives 1.
  return (silent_ms_ * kShareUnits + time_ms / 2) / time_ms;
}
