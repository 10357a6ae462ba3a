// Copyright 2026 The gap_report authors.
//
// The scan: each line of the log parsed into the carried entry, its stamp
// measured against the one before by the rule (gap_rule.h), each reported
// silence handed to one output (silence_output.h) and each line shown to an
// observer (scan_observer.h) when there is one. Its loop is written once, in
// scan/kernels/scan_loop_generic.h, and compiled for each byte kernel (kernels.h).
//
// The caller keeps the scan's state between calls: a scan ends where the
// reader's data ends, and a later call with the same reader and state goes
// on from there (a log that is still being written). A day's scan can start
// from the day before, on a new state: MidnightCarry::start_scan()
// (midnight_carry.h) sets `previous_stamp_ms` to the earlier day's
// `entry.last_held_stamp_ms()` less 24 hours times the days between them, and
// starts the entry at that stamp, so that lines without a time keep it.

#ifndef GAP_REPORT_SCAN_LOG_SCAN_H_
#define GAP_REPORT_SCAN_LOG_SCAN_H_

#include <cstdint>

#include "scan/carried_entry.h"
#include "scan/gap_rule.h"

class LogReader;
class PerUnitState;
class ScanObserver;
class SilenceOutput;
class TextReport;

/// Where a scan stands after the lines it has read.
struct ScanState {
  /// The entry carried from line to line. Where neither the output nor the
  /// observer reads the words (reads_words()), a line of the usual shape
  /// updates only the time and the event word: the others may be older.
  CarriedEntry entry;
  /// The stamp the next line is measured from: the last line's, or one
  /// carried in; 0 for none (the first line, and after a midnight stamp).
  int32_t previous_stamp_ms = 0;
  /// The lines scanned so far: the next line's number less one.
  uint64_t lines_scanned = 0;
  /// With --per-unit: each unit's stamp before, which a line is measured from
  /// instead of `previous_stamp_ms` (per_unit_state.h). Null for the plain
  /// rule.
  PerUnitState* units = nullptr;
};

/// Scans the lines `log` has from `state` on, to the end of its data (false
/// if a read error ended it), writing each silence `rule` reports to
/// `output` and stopping as soon as a write fails. `observer`, when not
/// null, sees each line. The active kernel's (kernels.h). A TextReport is
/// written to by the loop itself; any other output through its interface.
bool scan_log(LogReader* log, const GapRule& rule, ScanState* state, TextReport* output,
              ScanObserver* observer = nullptr);
bool scan_log(LogReader* log, const GapRule& rule, ScanState* state, SilenceOutput* output,
              ScanObserver* observer = nullptr);

#endif  // GAP_REPORT_SCAN_LOG_SCAN_H_
