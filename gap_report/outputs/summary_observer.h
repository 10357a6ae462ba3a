// Copyright 2026 The gap_report authors.
//
// The day's summary as a scan's observer: each line's stamp and each
// reported silence go into a DaySummary, and, where the summary writes what
// the silences cost, into a DayAvailability.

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
/// `carry`.
class SummaryObserver final : public ScanObserver {
 public:
  SummaryObserver(DaySummary* summary, const DayLog* log, const MidnightCarry& carry)
      : summary_(summary), log_(log), carry_(carry) {}

  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry&) override {
    summary_->add_line(stamp_ms, held_time);
  }
  void silence_reported(const ReportedSilence& silence) override {
    const DaySilence day = DayLogOutput::as_day_silence(silence, *log_, carry_);
    summary_->add_silence(day.start_ms, silence.end_ms, day.gap_ms);
  }
  void planned_silence(const ReportedSilence&) override { summary_->add_planned_silence(); }

 private:
  DaySummary* summary_;
  const DayLog* log_;
  MidnightCarry carry_;
};

/// Gathers one day's summary as SummaryObserver does and, where the summary
/// writes what the silences cost (--planned, --by, --shifts), the cost into
/// a DayAvailability: each stamped line, each reported silence from its
/// start, across midnight from `carry`'s. One observer, for one call a line.
class SummaryCostsObserver final : public ScanObserver {
 public:
  SummaryCostsObserver(DaySummary* summary, DayAvailability* availability, const DayLog* log,
                       const MidnightCarry& carry)
      : summary_(summary, log, carry), availability_(availability), log_(log), carry_(carry) {}

  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry& entry) override {
    summary_.line_seen(stamp_ms, held_time, entry);
    if (held_time) availability_->add_lines(stamp_ms, 1);
  }
  void silence_reported(const ReportedSilence& silence) override {
    summary_.silence_reported(silence);
    const DaySilence day = DayLogOutput::as_day_silence(silence, *log_, carry_);
    availability_->add_silence(int64_t{silence.end_ms} - day.gap_ms, silence.end_ms,
                               silence.planned_ms);
  }
  void planned_silence(const ReportedSilence& silence) override {
    summary_.planned_silence(silence);
  }

 private:
  SummaryObserver summary_;
  DayAvailability* availability_;
  const DayLog* log_;
  MidnightCarry carry_;
};

#endif  // GAP_REPORT_OUTPUTS_SUMMARY_OBSERVER_H_
