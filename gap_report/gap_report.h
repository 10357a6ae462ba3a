// Copyright 2026 The gap_report authors.
//
// One run of the tool: ask the operator for a day and a threshold, read that
// day's equipment log and write every line that follows a silence longer than
// the threshold.

#ifndef GAP_REPORT_GAP_REPORT_H_
#define GAP_REPORT_GAP_REPORT_H_

#include <cstdint>

class LogReader;
class ReportBuffer;
class DayTimeline;
class PerUnitRule;
struct Piece;

/// What a scan tells, line by line, besides the report: nothing, for the
/// plain scan. (TimelineObserver tells the day's timeline.)
struct QuietObserver {
  /// A line has been read, before it is parsed.
  void line_read(const Piece&) {}
  /// The line has been parsed; `held_time` when it supplied the whole time.
  void line_parsed(int32_t /*stamp_ms*/, bool /*held_time*/) {}
  /// The line is reported: it follows a silence from `start_ms` to `end_ms`.
  void silence(int32_t /*start_ms*/, int32_t /*end_ms*/, const Piece&) {}
  /// The scan has ended.
  void finish() {}
};

/// How a scan writes the lines it reports.
struct ScanOptions {
  /// Each line comes after the length of the silence before it, as
  /// format_gap() writes it, and a tab.
  bool show_gap = false;
};

/// Reads the whole log and writes each line that follows a gap of more than
/// `threshold_seconds`, leaving out start events, the first line and lines
/// after one stamped 00:00:00'000. Returns false if a read error ended it; it
/// also stops as soon as `report` has failed. The active kernel's
/// (kernels.h).
bool scan_log(LogReader* log, float threshold_seconds, ReportBuffer* report,
              const ScanOptions& options = ScanOptions());

/// The same, gathering the day's timeline into `timeline` as it goes
/// (TimelineObserver).
bool scan_log(LogReader* log, float threshold_seconds, ReportBuffer* report,
              const ScanOptions& options, DayTimeline* timeline);

/// The same for each unit on its own (--per-unit): a line is measured from
/// its unit's line before, which `units` keeps, with its threshold; the day's
/// timeline is gathered into `timeline` unless it is null.
bool scan_log_per_unit(LogReader* log, PerUnitRule* units, ReportBuffer* report,
                       const ScanOptions& options, DayTimeline* timeline = nullptr);

/// The program: the dialogue, the scan and the pause. Always returns 0. When
/// the dialogue or the report cannot be written, it says so on standard error
/// and ends at once, without the pause.
int run_gap_report();

#endif  // GAP_REPORT_GAP_REPORT_H_
