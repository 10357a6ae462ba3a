// Copyright 2026 The gap_report authors.
//
// What a day's silences cost: of the time observed, the planned part, and
// how much of the rest, the unplanned time, was silent, hour by hour.

#ifndef GAP_REPORT_OUTPUTS_DAY_AVAILABILITY_H_
#define GAP_REPORT_OUTPUTS_DAY_AVAILABILITY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "scan/milliseconds.h"
#include "scan/planned_time.h"

/// One stretch of time: an hour, a shift, a day, several days.
struct AvailabilityShare {
  /// The stretch's time that was observed: all of it, or up to now for
  /// today's log.
  int64_t observed_ms = 0;
  /// Of that, the time in planned periods.
  int64_t planned_ms = 0;
  /// The unplanned parts of the reported silences, where they lie in it.
  int64_t unplanned_silent_ms = 0;
  /// The reported silences that ended in it.
  uint64_t silences = 0;
  /// The lines stamped in it.
  uint64_t lines = 0;

  int64_t unplanned_ms() const { return observed_ms - planned_ms; }
  /// The share of the unplanned time that was not silent, 0 to 1; empty
  /// where none of it was unplanned.
  std::optional<double> availability() const;
  /// The mean time between silences: the unplanned time not silent over the
  /// silences; empty with none.
  std::optional<int64_t> mtbs_ms() const;
  /// The mean unplanned part of a reported silence; empty with none.
  std::optional<int64_t> mean_silence_ms() const;

  AvailabilityShare& operator+=(const AvailabilityShare& other);
};

/// A day's availability, hour by hour (or by shift), from the silences its
/// scan reports.
class DayAvailability {
 public:
  /// `planned` is the day's planned time, null for none; the day is
  /// observed from its midnight to `observed_end_ms` (now, for today's log).
  explicit DayAvailability(const PlannedTime* planned, int64_t observed_end_ms = kMsPerDay);
  /// The same in the stretches that start at `stretch_starts` (ms from
  /// midnight, in order, below kMsPerDay) instead of hours; a stretch from
  /// midnight comes first where the first starts later.
  DayAvailability(const PlannedTime* planned, int64_t observed_end_ms,
                  const std::vector<int32_t>& stretch_starts);

  /// A reported silence from `start_ms` to `end_ms`, in the day's stamps:
  /// its unplanned part within the day goes to the hours it lies in (a part
  /// before midnight belongs to no day), and it counts in the hour it ends.
  void add_silence(int64_t start_ms, int64_t end_ms);
  /// `count` lines stamped at `stamp_ms`.
  void add_lines(int32_t stamp_ms, uint64_t count);

  /// Hour `hour`, 0 to 23, of a day in hours.
  const AvailabilityShare& hour(int hour) const { return shares_[hour]; }
  /// The stretches: the hours, or those of `stretch_starts`.
  size_t stretch_count() const { return shares_.size(); }
  const AvailabilityShare& stretch(size_t index) const { return shares_[index]; }
  /// Where stretch `index` starts, in ms from midnight; it ends where the
  /// next starts, the last at midnight.
  int32_t stretch_start(size_t index) const { return starts_[index]; }
  /// The whole day.
  AvailabilityShare day() const;
  /// The unplanned part from `from_ms` (before midnight, in the day's
  /// stamps) to midnight of the silence carried into this day, if any: in no
  /// day's figures, but in those of a shift that runs past midnight.
  int64_t unplanned_before_midnight_ms(int64_t from_ms) const;

 private:
  /// The stretch `stamp_ms` lies in; one outside the day counts in the first
  /// or the last.
  size_t stretch_of(int64_t stamp_ms) const;
  int64_t stretch_end(size_t index) const {
    return index + 1 < starts_.size() ? starts_[index + 1] : int64_t{kMsPerDay};
  }

  const PlannedTime* planned_;
  /// Where the observed time ends, in [0, kMsPerDay].
  int64_t observed_end_ms_;
  /// Whether the stretches are the 24 hours, found by a division.
  bool hourly_;
  std::vector<int32_t> starts_;
  std::vector<AvailabilityShare> shares_;
  /// The silence carried across midnight into the day: its start, below 0,
  /// and its end; 0 and 0 for none.
  int64_t carried_start_ms_ = 0;
  int64_t carried_end_ms_ = 0;
};

#endif  // GAP_REPORT_OUTPUTS_DAY_AVAILABILITY_H_
