// Copyright 2026 The gap_report authors.
//
// What a scan tells the day's timeline of each line: its stamp, whether it
// held the whole time, and the silence before it when it is reported.

#ifndef GAP_REPORT_TIMELINE_OBSERVER_H_
#define GAP_REPORT_TIMELINE_OBSERVER_H_

#include <cstdint>

#include "day_timeline.h"
#include "log_reader.h"

/// Gathers the day's timeline from a scan: scan_log()'s observer, which the
/// scan takes by value. It holds the timeline's current run itself, so that
/// the scan can keep it in registers: the usual line only joins the run of
/// its minute.
class TimelineObserver {
 public:
  explicit TimelineObserver(DayTimeline* timeline) : timeline_(timeline), run_(timeline->run()) {}

  void line_read(const Piece& piece) {
    // The parse reads a line that is not whole to its end, and its first
    // part is gone by the time the line is reported: keep what is shown.
    if (!piece.whole) timeline_->keep_line_start(piece.text);
  }
  void line_parsed(int32_t stamp_ms, bool held_time) {
    if (run_.takes(stamp_ms, held_time)) {
      ++run_.lines;
      return;
    }
    timeline_->hand_back(run_);
    timeline_->add_line(stamp_ms, held_time);
    run_ = timeline_->run();
  }
  void silence(int32_t start_ms, int32_t end_ms, const Piece& piece) {
    if (!timeline_->keeps(DayTimeline::silence_length_ms(start_ms, end_ms))) {
      timeline_->count_silence();
      return;
    }
    timeline_->hand_back(run_);  // the silence is kept with the line's number
    if (piece.whole) {
      timeline_->add_silence(start_ms, end_ms, piece.text, false);
    } else {
      timeline_->add_kept_line_silence(start_ms, end_ms);
    }
  }
  /// The scan has ended: the timeline holds every line.
  void finish() { timeline_->hand_back(run_); }

 private:
  DayTimeline* timeline_;
  DayTimeline::Run run_;
};

#endif  // GAP_REPORT_TIMELINE_OBSERVER_H_
