// Copyright 2026 The gap_report authors.
//
// A silence that runs across midnight: from the last stamp of one day's log
// to the first line of the next day's, 24 hours later, and 24 hours more for
// each day between whose log holds no time.

#ifndef GAP_REPORT_DAYS_MIDNIGHT_CARRY_H_
#define GAP_REPORT_DAYS_MIDNIGHT_CARRY_H_

#include <algorithm>
#include <cstdint>

#include "scan/carried_entry.h"
#include "scan/log_scan.h"
#include "scan/milliseconds.h"

/// What one day's scan hands on to the next day's.
class MidnightCarry {
 public:
  /// Nothing is carried: the first day, or the day after a missing log.
  MidnightCarry() = default;
  /// The last stamp that held a time was `start_ms`, `days` midnights before.
  MidnightCarry(int32_t start_ms, int32_t days) : active_(true), start_ms_(start_ms), days_(days) {}

  bool active() const { return active_; }
  /// The stamp the silence began at, in its own day.
  int32_t start_ms() const { return start_ms_; }
  /// How many midnights lie between that day and the next day's scan.
  int64_t days() const { return days_; }

  /// The carry one more day on, through a log that held no time.
  MidnightCarry through_empty_day() const {
    return active_ ? MidnightCarry(start_ms_, days_ + 1) : MidnightCarry();
  }

  /// The carry after a day scanned to its end, whose carried entry is
  /// `entry`: from its last stamp that held a time; none after a midnight
  /// stamp, from which no line is measured; this one a day on through a log
  /// that held no time.
  MidnightCarry after_day(const CarriedEntry& entry) const {
    if (!entry.held_time()) return through_empty_day();
    if (entry.last_held_stamp_ms() == 0) return MidnightCarry();
    return MidnightCarry(entry.last_held_stamp_ms(), 1);
  }

  /// The stamp the next day's scan measures its first line from: the start,
  /// the midnights between taken off. The scan measures in 32 bits, which
  /// hold 24 days: a longer silence is measured as one of 24 days, still
  /// above any threshold it can be compared with but an infinite one.
  int32_t scan_previous_ms() const {
    constexpr int64_t kMostDays = INT32_MAX / kMsPerDay - 1;
    return static_cast<int32_t>(start_ms_ - std::min(days_, kMostDays) * kMsPerDay);
  }

  /// Starts the next day's scan from this carry, where it is active: its
  /// first line is measured from scan_previous_ms(), and lines without a
  /// time before it keep that stamp, as they keep the one before within a day.
  void start_scan(ScanState* state) const {
    if (!active_) return;
    state->previous_stamp_ms = scan_previous_ms();
    state->entry.start_from(state->previous_stamp_ms);
  }

  /// Whether the scan that started from this carry measured `silence` from
  /// it: the silence across midnight.
  template <typename Reported>
  bool runs_into(const Reported& silence) const {
    return active_ && silence.start_ms == scan_previous_ms();
  }

  /// The length of the silence that ends at `end_ms` in the next day.
  int64_t gap_ms(int32_t end_ms) const { return end_ms + days_ * kMsPerDay - start_ms_; }

 private:
  bool active_ = false;
  int32_t start_ms_ = 0;
  int64_t days_ = 0;
};

#endif  // GAP_REPORT_DAYS_MIDNIGHT_CARRY_H_
