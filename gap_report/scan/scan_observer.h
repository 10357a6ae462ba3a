// Copyright 2026 The gap_report authors.
//
// What a scan tells, line by line, besides the report: the day's timeline,
// and any other tally of the log, implement ScanObserver.

#ifndef GAP_REPORT_SCAN_SCAN_OBSERVER_H_
#define GAP_REPORT_SCAN_SCAN_OBSERVER_H_

#include <cstdint>

#include "scan/log_entry.h"
#include "scan/silence_output.h"

/// Sees every line of a scan, and every silence it reports. A scan without
/// an observer runs a loop that has no call to one (log_scan.h).
class ScanObserver {
 public:
  /// Lines the observer need not see one by one: those that held a time
  /// stamped within [start_ms, start_ms + span_ms), in the stamps' unsigned
  /// order. The scan only counts them (a compare and an increment, where a
  /// call would cost more than most observers do), and hands the count to
  /// lines_counted() before the next line_seen() and at the end of the scan.
  struct CountedStretch {
    uint32_t start_ms = 0;
    uint32_t span_ms = 0;  ///< 0: every line is seen
  };

  /// Silences the observer need only count: those no longer than
  /// `longest_ms`. The scan adds them to `count` itself and tells the others
  /// with silence_reported().
  struct CountedSilences {
    int64_t longest_ms = INT64_MIN;  ///< below any silence: each is told
    uint64_t count = 0;
  };

  virtual ~ScanObserver() = default;
  /// Whether the observer reads the entry's words; when neither it nor the
  /// output does, the scan need not cut them out of the usual line.
  virtual bool reads_words() const { return true; }
  /// The stretch whose lines are only counted; asked at the start of a scan
  /// and after each line_seen().
  virtual CountedStretch counted_stretch() const { return {}; }
  /// The silences that are only counted, which the observer owns and may
  /// change in silence_reported(); null for none. Asked once, at the start
  /// of a scan.
  virtual CountedSilences* counted_silences() { return nullptr; }
  /// `count` more lines fell in the counted stretch.
  virtual void lines_counted(uint64_t count) { (void)count; }
  /// A line has been parsed: its stamp, whether it supplied the whole time
  /// (hours to milliseconds), and the carried entry with its fields; the
  /// unit word is `entry.unit_word`.
  virtual void line_seen(int32_t stamp_ms, bool held_time, const LogEntry& entry) = 0;
  /// The line just seen or counted ends a reported silence that is not only
  /// counted; told before the output writes it, and perhaps before the count
  /// of the lines up to it.
  virtual void silence_reported(const ReportedSilence& silence) { (void)silence; }
  /// The line just seen or counted ends a silence above the threshold whose
  /// unplanned part is not (--planned): a planned silence, which is not
  /// reported. Its `planned_ms` is the part in planned time.
  virtual void planned_silence(const ReportedSilence& silence) { (void)silence; }
};

#endif  // GAP_REPORT_SCAN_SCAN_OBSERVER_H_
