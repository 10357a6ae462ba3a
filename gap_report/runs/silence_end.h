// Copyright 2026 The gap_report authors.
//
// What the watch learns from the day's scan of each line: whether one with
// a time has come, and which ended the silence told of.

#ifndef GAP_REPORT_RUNS_SILENCE_END_H_
#define GAP_REPORT_RUNS_SILENCE_END_H_

#include <cstdint>
#include <optional>

#include "scan/log_entry.h"
#include "scan/scan_observer.h"

/// Whether a line that held a time has come, and once a silence has been
/// told of, the stamp of the first such line after it: the line that ended
/// it. A line without a time ends no silence.
class SilenceEnd final : public ScanObserver {
 public:
  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry&) override {
    if (!held_time) return;
    timed_line_came_ = true;
    if (awaiting_end_) {
      awaiting_end_ = false;
      end_ms_ = stamp_ms;
    }
  }

  /// Whether a line that held a time has come since the last call.
  bool take_timed_line() {
    const bool came = timed_line_came_;
    timed_line_came_ = false;
    return came;
  }

  /// From now on, the next line that holds a time ends the silence.
  void await_end() {
    awaiting_end_ = true;
    end_ms_.reset();
  }
  /// The stamp of the line that ended the silence, once it has come; then forgotten.
  std::optional<int32_t> take_end() {
    std::optional<int32_t> end = end_ms_;
    end_ms_.reset();
    return end;
  }

 private:
  bool awaiting_end_ = false;
  bool timed_line_came_ = false;
  std::optional<int32_t> end_ms_;
};

#endif  // GAP_REPORT_RUNS_SILENCE_END_H_
