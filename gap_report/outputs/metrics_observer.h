// Copyright 2026 The gap_report authors.
//
// A day's metrics (day_metrics.h) as a scan's observer: the lines are only
// counted, each reported silence is added up.

#ifndef GAP_REPORT_OUTPUTS_METRICS_OBSERVER_H_
#define GAP_REPORT_OUTPUTS_METRICS_OBSERVER_H_

#include <cstdint>

#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "outputs/day_metrics.h"
#include "outputs/day_outputs.h"
#include "scan/day_summary.h"
#include "scan/log_scan.h"
#include "scan/per_unit_state.h"
#include "scan/scan_observer.h"

/// Gathers the metrics of one day's scan (log_scan.h), which started from
/// `carry`. Every line with a time falls in its counted stretch: the scan
/// only counts them.
class MetricsObserver final : public ScanObserver {
 public:
  MetricsObserver(const DayLog* log, const MidnightCarry& carry) : log_(log), carry_(carry) {}

  bool reads_words() const override { return false; }
  CountedStretch counted_stretch() const override { return {0, UINT32_MAX}; }
  void lines_counted(uint64_t count) override {
    lines_ += count;
    has_stamps_ = true;  // only lines with a time are counted
  }
  void line_seen(int32_t, bool held_time, const LogEntry&) override {
    ++lines_;
    has_stamps_ = has_stamps_ || held_time;
  }
  void silence_reported(const ReportedSilence& silence) override {
    const DaySilence day = DayLogOutput::as_day_silence(silence, *log_, carry_);
    silences_.add_silence(day.start_ms, silence.end_ms, day.gap_ms);
  }

  /// The day's metrics once its scan, `state`, has ended; `complete` when
  /// the whole log was read.
  DayMetrics day_metrics(const ScanState& state, bool complete) const {
    DayMetrics day = DayMetrics::of(*log_, silences_);
    day.figures.lines = lines_;
    if (has_stamps_) day.last_stamp_ms = state.entry.last_held_stamp_ms();
    if (!complete) day.down_reason = kLogNotRead;
    if (state.units != nullptr) {
      day.per_unit = true;
      day.units = unit_series_of(*state.units);
    }
    return day;
  }

 private:
  const DayLog* log_;
  MidnightCarry carry_;
  DaySummary silences_;  ///< its lines are not counted
  uint64_t lines_ = 0;
  bool has_stamps_ = false;
};

#endif  // GAP_REPORT_OUTPUTS_METRICS_OBSERVER_H_
