// Copyright 2026 The gap_report authors.
//
// A range of the monitoring plugins' threshold syntax, applied to a length
// of silence in seconds:
//
//   30       alert above 30 (outside 0 to 30)
//   30:      alert below 30
//   ~:30     alert above 30 (from minus infinity to 30)
//   10:30    alert below 10 or above 30
//   @10:30   alert from 10 to 30, both included
//
// The ends are single-precision numbers, as THRESHOLD is, and a silence in
// whole milliseconds is compared with them exactly, as the report's rule
// compares it with THRESHOLD: "30" alerts from 30.001 s on.

#ifndef GAP_REPORT_OUTPUTS_CHECK_RANGE_H_
#define GAP_REPORT_OUTPUTS_CHECK_RANGE_H_

#include <cstdint>
#include <string>

/// One range: start:end, either end open, the alert outside it or (for '@')
/// inside it.
struct CheckRange {
  float start = 0;
  bool start_open = false;  ///< "~": no start
  float end = 0;
  bool end_open = false;  ///< "30:": no end
  bool inside = false;    ///< '@': the alert is within the range

  /// The range of THRESHOLD: a silence above it alerts.
  static CheckRange above(float seconds) { return CheckRange{0, false, seconds, false, false}; }

  /// Whether a silence of `ms` milliseconds alerts.
  bool alerts(int64_t ms) const;
  /// Whether every silence that alerts here alerts in `other` too.
  bool within_alerts_of(const CheckRange& other) const;
  /// Whether this is a plain upper limit, "30": start 0, not inverted.
  bool is_upper_limit() const { return !inside && !start_open && start == 0 && !end_open; }
  /// The range as the performance data writes it, its numbers in plain
  /// decimal: "30", "10:30", "~:30", "30:", "@10:30".
  std::string text() const;
};

/// `seconds` in plain decimal, the fewest digits that read back as it:
/// "30", "2.5", "0.001", "1000000000", never "1e+09".
std::string plain_decimal(float seconds);

#endif  // GAP_REPORT_OUTPUTS_CHECK_RANGE_H_
