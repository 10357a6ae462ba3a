// Copyright 2026 The gap_report authors.
//
// The day's timeline as a scan's observer: each line's stamp and each
// reported silence go into a DayTimeline, and with --planned each planned
// silence too.

#ifndef GAP_REPORT_PAGE_TIMELINE_OBSERVER_H_
#define GAP_REPORT_PAGE_TIMELINE_OBSERVER_H_

#include <cstdint>

#include "page/day_timeline.h"
#include "scan/per_unit_state.h"
#include "scan/scan_observer.h"

/// Gathers the day's timeline from a scan (log_scan.h).
class TimelineObserver final : public ScanObserver {
 public:
  /// With --per-unit, `units` tells each silence's unit.
  explicit TimelineObserver(DayTimeline* timeline, const PerUnitState* units = nullptr)
      : timeline_(timeline), units_(units) {}

  bool reads_words() const override { return false; }
  // The lines of the timeline's current run are only counted.
  CountedStretch counted_stretch() const override {
    return {timeline_->run_start_ms(), DayTimeline::kRunSpanMs};
  }
  // Those not among the longest kept so far are only counted; with
  // --planned each goes into the day's availability, and is told.
  CountedSilences* counted_silences() override {
    return timeline_->planned() == nullptr ? timeline_->short_silences() : nullptr;
  }
  void lines_counted(uint64_t count) override { timeline_->add_lines_to_run(count); }
  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry&) override {
    timeline_->add_line(stamp_ms, held_time);
  }
  void silence_reported(const ReportedSilence& silence) override {
    timeline_->add_silence_of_line(silence.line_number, silence.start_ms, silence.end_ms,
                                   silence.line_start(), !silence.line->whole,
                                   units_ != nullptr ? units_->unit() : Silence::kNoUnit);
    if (PlannedDay* planned = timeline_->planned())
      planned->add_reported_silence(silence.start_ms, silence.end_ms, silence.planned_ms);
  }
  void planned_silence(const ReportedSilence& silence) override {
    if (PlannedDay* planned = timeline_->planned()) planned->add_planned_silence(silence);
  }

 private:
  DayTimeline* timeline_;
  const PerUnitState* units_;
};

#endif  // GAP_REPORT_PAGE_TIMELINE_OBSERVER_H_
