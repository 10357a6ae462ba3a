// Copyright 2026 The gap_report authors.
//
// What a live run needs to know of a scan as it goes: how many lines it has
// read, the stamp the last of them carries, and the longest silence so far.
// --check answers from it, and --watch names the last stamp while the log is
// silent.

#ifndef GAP_REPORT_SILENCE_TALLY_H_
#define GAP_REPORT_SILENCE_TALLY_H_

#include <cstdint>

#include "gap_rule.h"
#include "log_reader.h"

/// The figures of one scan, kept by the caller across its whole run.
struct SilenceTally {
  uint64_t lines = 0;
  /// The stamp the scan gave the last line read (a line without a time keeps
  /// the one before); meaningful once `lines` is not 0.
  int32_t last_stamp_ms = 0;
  /// The silences the scan reported.
  uint64_t silences = 0;
  /// The longest of them (0 where there is none), with its stamps and the
  /// number of the line that ended it, from 1.
  int32_t longest_ms = 0;
  int32_t longest_start_ms = 0;
  int32_t longest_end_ms = 0;
  uint64_t longest_line_number = 0;
};

/// scan_log()'s observer that keeps a SilenceTally.
class TallyObserver {
 public:
  explicit TallyObserver(SilenceTally* tally) : tally_(tally) {}

  void line_read(const Piece&) {}
  void line_parsed(int32_t stamp_ms, bool) {
    ++tally_->lines;
    tally_->last_stamp_ms = stamp_ms;
  }
  void silence(int32_t start_ms, int32_t end_ms, const Piece&) {
    ++tally_->silences;
    const int32_t length_ms = GapRule::gap_ms(start_ms, end_ms);
    if (tally_->silences == 1 || length_ms > tally_->longest_ms) {
      tally_->longest_ms = length_ms;
      tally_->longest_start_ms = start_ms;
      tally_->longest_end_ms = end_ms;
      tally_->longest_line_number = tally_->lines;
    }
  }
  void finish() {}

 private:
  SilenceTally* tally_;
};

#endif  // GAP_REPORT_SILENCE_TALLY_H_
