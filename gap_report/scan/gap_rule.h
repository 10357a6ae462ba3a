// Copyright 2026 The gap_report authors.
//
// The rule of the report: which lines follow a silence longer than the
// threshold. The scan (log_scan.h) applies it to every line.

#ifndef GAP_REPORT_SCAN_GAP_RULE_H_
#define GAP_REPORT_SCAN_GAP_RULE_H_

#include <cmath>
#include <cstdint>

#include "scan/log_entry.h"
#include "scan/milliseconds.h"
#include "scan/planned_time.h"

/// Whether a line follows a silence longer than the threshold: its stamp is
/// more than the threshold after the one before, there was one before (a
/// stamp of 0, 00:00:00'000, counts as none: the first line and the line
/// after a midnight stamp are never reported), and it is no start event.
/// With planned time, a silence the threshold alone would report is
/// reported only when its unplanned part is above the threshold too
/// (unplanned_is_above()); the scan asks that of those silences alone.
class GapRule {
 public:
  explicit GapRule(float threshold_seconds, const PlannedTime* planned = nullptr)
      // Exact: a float times 1000 always fits a double.
      : quiet_ms_(largest_quiet_gap_ms(static_cast<double>(threshold_seconds) * kMsPerSecond)),
        planned_(planned) {}

  /// Whether the line parsed into `entry`, stamped `stamp_ms`, is reported
  /// after a line stamped `previous_stamp_ms`.
  bool reports(int32_t previous_stamp_ms, int32_t stamp_ms, const LogEntry& entry) const {
    return is_silence(previous_stamp_ms, stamp_ms) && !is_start_event(entry);
  }
  /// The same for whatever line would come at `stamp_ms`: whether the time
  /// since a line stamped `previous_stamp_ms` is above the threshold.
  bool is_silence(int32_t previous_stamp_ms, int32_t stamp_ms) const {
    return gap_ms(previous_stamp_ms, stamp_ms) > quiet_ms_ && previous_stamp_ms != 0;
  }

  /// Whether a silence of `gap_ms` is above the threshold.
  bool is_above(int64_t gap_ms) const { return gap_ms > quiet_ms_; }
  /// The longest silence that is not.
  int64_t largest_quiet_ms() const { return quiet_ms_; }

  /// The day's planned time (--planned); null for none, where every silence
  /// is wholly unplanned.
  const PlannedTime* planned() const { return planned_; }
  /// The planned part of the silence from `start_ms` to `end_ms` (day
  /// stamps, start before end); 0 without planned time.
  int64_t planned_part_ms(int64_t start_ms, int64_t end_ms) const {
    return planned_ == nullptr ? 0 : planned_->planned_ms_within(start_ms, end_ms);
  }

  /// The silence between two stamps, in 32 bits that wrap around.
  static int32_t gap_ms(int32_t previous_stamp_ms, int32_t stamp_ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(stamp_ms) -
                                static_cast<uint32_t>(previous_stamp_ms));
  }

  /// Whether the entry is one of the equipment's start events.
  static bool is_start_event(const LogEntry& entry) { return entry.event_word == "START"; }

 private:
  /// The largest gap in whole milliseconds that is not above `threshold_ms`.
  static int64_t largest_quiet_gap_ms(double threshold_ms) {
    if (!(threshold_ms < 2147483647.0)) return INT32_MAX;  // NaN too: no gap is above
    if (threshold_ms < -2147483649.0) return int64_t{INT32_MIN} - 1;
    return static_cast<int64_t>(std::floor(threshold_ms));
  }

  int64_t quiet_ms_;
  const PlannedTime* planned_;
};

#endif  // GAP_REPORT_SCAN_GAP_RULE_H_
