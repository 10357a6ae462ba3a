// Copyright 2026 The gap_report authors.
//
// The day's summary as a scan's observer: each line's stamp and each
// reported silence go into a DaySummary.

#ifndef GAP_REPORT_OUTPUTS_SUMMARY_OBSERVER_H_
#define GAP_REPORT_OUTPUTS_SUMMARY_OBSERVER_H_

#include <cstdint>

#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "outputs/day_availability.h"
#include "outputs/day_outputs.h"
#include "scan/day_summary.h"
#include "scan/scan_observer.h"

/// Gathers one day's summary from its scan (log_scan.h), which started from
/// `carry`; and, where `availability` is not null, what its silences cost.
class SummaryObserver final : public ScanObserver {
 public:
  SummaryObserver(DaySummary* summary, const DayLog* log, const MidnightCarry& carry,
                  DayAvailability* availability = nullptr)
      : summary_(summary), log_(log), carry_(carry), availability_(availability) {}

  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry&) override {
    summary_->add_line(stamp_ms, held_time);
    if (availability_ != nullptr && held_time) availability_->add_lines(stamp_ms, 1);
  }
  void silence_reported(const ReportedSilence& silence) override {
    const DaySilence day = DayLogOutput::as_day_silence(silence, *log_, carry_);
    summary_->add_silence(day.start_ms, silence.end_ms, day.gap_ms);
    if (availability_ != nullptr)
      availability_->add_silence(int64_t{silence.end_ms} - day.gap_ms, silence.end_ms);
  }
  void planned_silence(const ReportedSilence&) override { summary_->add_planned_silence(); }

 private:
  DaySummary* summary_;
  const DayLog* log_;
  MidnightCarry carry_;
  DayAvailability* availability_;
};

#endif  // GAP_REPORT_OUTPUTS_SUMMARY_OBSERVER_H_
