// Copyright 2026 The gap_report authors.
//
// What a live run needs to know of a scan as it goes: how many lines it has
// read, the stamp the last of them carries, and the longest silence so far.
// --check answers from it, and --watch names the last stamp while the log is
// silent.

#ifndef GAP_REPORT_SILENCE_TALLY_H_
#define GAP_REPORT_SILENCE_TALLY_H_

#include <cstdint>

#include "log_entry.h"
#include "scan_observer.h"
#include "silence_output.h"

/// The figures of one scan, kept as the scan goes: it sees every line, so
/// that they hold while the scan of a followed log waits.
class SilenceTally final : public ScanObserver {
 public:
  bool reads_words() const override { return false; }
  void line_seen(int32_t stamp_ms, bool, const LogEntry&) override {
    ++lines;
    last_stamp_ms = stamp_ms;
  }
  void silence_reported(const ReportedSilence& silence) override {
    ++silences;
    if (silences == 1 || silence.gap_ms > longest_ms) {
      longest_ms = silence.gap_ms;
      longest_start_ms = silence.start_ms;
      longest_end_ms = silence.end_ms;
    }
  }

  uint64_t lines = 0;
  /// The stamp the scan gave the last line read (a line without a time keeps
  /// the one before); meaningful once `lines` is not 0.
  int32_t last_stamp_ms = 0;
  /// The silences the scan reported.
  uint64_t silences = 0;
  /// The longest of them (0 where there is none), with its stamps.
  int32_t longest_ms = 0;
  int32_t longest_start_ms = 0;
  int32_t longest_end_ms = 0;
};

#endif  // GAP_REPORT_SILENCE_TALLY_H_
