// Copyright 2026 The gap_report authors.
//
// Planned time made of a few stretches, for the tests of what asks it.

#ifndef GAP_REPORT_TESTS_PLANNED_STRETCHES_H_
#define GAP_REPORT_TESTS_PLANNED_STRETCHES_H_

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "scan/planned_time.h"

/// Planned time from a list of [start, end) stretches in the day's stamps,
/// apart from each other.
class PlannedStretches final : public PlannedTime {
 public:
  explicit PlannedStretches(std::vector<std::pair<int64_t, int64_t>> stretches)
      : stretches_(std::move(stretches)) {}
  int64_t planned_ms_within(int64_t from_ms, int64_t to_ms) const override {
    int64_t planned_ms = 0;
    for (const auto& [start_ms, end_ms] : stretches_)
      planned_ms += std::max<int64_t>(std::min(end_ms, to_ms) - std::max(start_ms, from_ms), 0);
    return planned_ms;
  }

 private:
  std::vector<std::pair<int64_t, int64_t>> stretches_;
};

#endif  // GAP_REPORT_TESTS_PLANNED_STRETCHES_H_
