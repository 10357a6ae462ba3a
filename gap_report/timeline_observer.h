// Copyright 2026 The gap_report authors.
//
// What a scan tells the day's timeline of each line: its stamp, whether it
// held the whole time, and the silence before it when it is reported.

#ifndef GAP_REPORT_TIMELINE_OBSERVER_H_
#define GAP_REPORT_TIMELINE_OBSERVER_H_

#include <cstdint>
#include <string>

#include "day_timeline.h"
#include "log_reader.h"

/// Gathers the day's timeline from a scan (scan_log's observer).
class TimelineObserver {
 public:
  explicit TimelineObserver(DayTimeline* timeline) : timeline_(timeline) {}

  void line_read(const Piece& piece) {
    // The parse reads a line that is not whole to its end, and its first
    // part is gone by the time the line is reported: keep what is shown.
    if (!piece.whole) long_line_start_.assign(piece.text.substr(0, DayTimeline::kShownLineBytes));
  }
  void line_parsed(int32_t stamp_ms, bool held_time) { timeline_->add_line(stamp_ms, held_time); }
  void silence(int32_t start_ms, int32_t end_ms, const Piece& piece) {
    if (piece.whole) {
      timeline_->add_silence(start_ms, end_ms, piece.text, false);
    } else {
      timeline_->add_silence(start_ms, end_ms, long_line_start_, true);
    }
  }

 private:
  DayTimeline* timeline_;
  std::string long_line_start_;
};

#endif  // GAP_REPORT_TIMELINE_OBSERVER_H_
