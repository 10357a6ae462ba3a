// Copyright 2026 The gap_report authors.
//
// Where the scan hands each silence it reports: the text report, --gap's
// form of it, and any other way of writing the report implement
// SilenceOutput.

#ifndef GAP_REPORT_SCAN_SILENCE_OUTPUT_H_
#define GAP_REPORT_SCAN_SILENCE_OUTPUT_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "scan/log_entry.h"
#include "scan/log_reader.h"

/// A silence the rule reported, and the line that ended it. Valid only while
/// the output or observer it is handed to runs: the line's bytes are the
/// reader's.
struct ReportedSilence {
  /// The silence's length: `end_ms` minus `start_ms`, in 32 bits that wrap
  /// around (GapRule::gap_ms()).
  int32_t gap_ms;
  /// The stamp the line was measured from, that of the line before it.
  int32_t start_ms;
  /// The line's own stamp.
  int32_t end_ms;
  /// The line's number in its log, from 1.
  uint64_t line_number;
  /// The line as the reader handed it out.
  const Piece* line;
  /// The reader, which reads a line that is not whole again.
  LogReader* log;
  /// The carried entry with the line's fields (its unit word among them).
  const LogEntry* entry;
  /// When the line is not whole: its first bytes, at most kKeptLineStart.
  std::string_view long_line_start;
  /// The part of the silence that lay in planned time (--planned); 0
  /// without it. The rest, unplanned_ms(), is what was above the threshold.
  int32_t planned_ms = 0;

  int32_t unplanned_ms() const { return gap_ms - planned_ms; }

  /// What of the line is at hand without reading it again: all of it when it
  /// is whole (its line feed included), else its start.
  std::string_view line_start() const { return line->whole ? line->text : long_line_start; }
  /// Hands the whole line to `write`, in one or more parts, reading a line
  /// that is not whole again. False on a read error.
  bool copy_line(const std::function<void(std::string_view)>& write) const {
    return log->copy(*line, write);
  }
};

/// Takes the silences a scan reports, one by one, in the order of the log.
class SilenceOutput {
 public:
  virtual ~SilenceOutput() = default;
  /// Whether the output reads the entry's words (ReportedSilence::entry).
  virtual bool reads_words() const { return true; }
  /// Writes one silence. False when the output has failed: the scan stops.
  virtual bool write(const ReportedSilence& silence) = 0;
};

#endif  // GAP_REPORT_SCAN_SILENCE_OUTPUT_H_
