// Copyright 2026 The gap_report authors.
//
// The rule of the report: which lines follow a silence longer than the
// threshold, and how such a line is written. The scan (kernels-generic.inc)
// applies it to every line.

#ifndef GAP_REPORT_GAP_RULE_H_
#define GAP_REPORT_GAP_RULE_H_

#include <cmath>
#include <cstdint>

#include "log_reader.h"
#include "report_buffer.h"

/// Whether a line follows a silence longer than the threshold: its stamp is
/// more than the threshold after the one before, and there was one before
/// (a stamp of 0, 00:00:00'000, counts as none).
class GapRule {
 public:
  explicit GapRule(float threshold_seconds)
      // Exact: a float times 1000 always fits a double.
      : quiet_ms_(largest_quiet_gap_ms(static_cast<double>(threshold_seconds) * 1000.0)) {}

  bool reports(int32_t previous_stamp_ms, int32_t stamp_ms) const {
    return gap_ms(previous_stamp_ms, stamp_ms) > quiet_ms_ && previous_stamp_ms != 0;
  }

  /// Whether a silence of `gap_ms` is above the threshold.
  bool is_above(int64_t gap_ms) const { return gap_ms > quiet_ms_; }
  /// The longest silence that is not.
  int64_t largest_quiet_ms() const { return quiet_ms_; }

  /// The silence between two stamps, in 32 bits that wrap around.
  static int32_t gap_ms(int32_t previous_stamp_ms, int32_t stamp_ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(stamp_ms) -
                                static_cast<uint32_t>(previous_stamp_ms));
  }

 private:
  /// The largest gap in whole milliseconds that is not above `threshold_ms`.
  static int64_t largest_quiet_gap_ms(double threshold_ms) {
    if (!(threshold_ms < 2147483647.0)) return INT32_MAX;  // NaN too: no gap is above
    if (threshold_ms < -2147483649.0) return int64_t{INT32_MIN} - 1;
    return static_cast<int64_t>(std::floor(threshold_ms));
  }

  int64_t quiet_ms_;
};

/// Writes a line that is not whole to the report, reading it again from the
/// log. False on a read error, or when the report has failed.
bool write_long_line(LogReader* log, const Piece& piece, ReportBuffer* report);

/// Writes the line `piece` to the report, reading it again when it is not
/// whole. False on a read error, or when the report has failed.
inline bool write_line(LogReader* log, const Piece& piece, ReportBuffer* report) {
  static_assert(kPieceReach >= ReportBuffer::kShortMove, "a whole line may be moved");
  return piece.whole ? report->write_loadable(piece.text) : write_long_line(log, piece, report);
}

/// Writes the length of a silence and a tab, before the line that ends it.
/// False when the report has failed.
bool write_gap_before_line(int32_t gap_ms, ReportBuffer* report);

#endif  // GAP_REPORT_GAP_RULE_H_
