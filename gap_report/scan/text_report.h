// Copyright 2026 The gap_report authors.
//
// The report as the operators read it: each line that ends a reported
// silence, as it stands in the log.

#ifndef GAP_REPORT_SCAN_TEXT_REPORT_H_
#define GAP_REPORT_SCAN_TEXT_REPORT_H_

#include "scan/log_reader.h"
#include "scan/report_buffer.h"
#include "scan/silence_output.h"

/// Writes a line that is not whole to the report, reading it again from the
/// log. False on a read error, or when the report has failed.
bool write_long_line(LogReader* log, const Piece& piece, ReportBuffer* report);

/// Writes the line that ends `silence` to the report, reading it again when
/// it is not whole. False on a read error, or when the report has failed.
inline bool write_report_line(const ReportedSilence& silence, ReportBuffer* report) {
  static_assert(kPieceReach >= ReportBuffer::kShortMove, "a whole line may be moved");
  const Piece& line = *silence.line;
  return line.whole ? report->write_loadable(line.text)
                    : write_long_line(silence.log, line, report);
}

/// Writes the line that ends `silence` as write_report_line() does, and a
/// line feed after it where it has none (the log's last line), so that the
/// next line of a report that puts something before each line starts a line
/// of its own.
bool write_ended_report_line(const ReportedSilence& silence, ReportBuffer* report);

/// The plain report: each line, nothing else. Inline, so that the scan's
/// loop writes a short line in two moves.
class TextReport final : public SilenceOutput {
 public:
  explicit TextReport(ReportBuffer* report) : report_(report) {}
  bool reads_words() const override { return false; }
  bool write(const ReportedSilence& silence) override {
    return write_report_line(silence, report_);
  }

 private:
  ReportBuffer* report_;
};

#endif  // GAP_REPORT_SCAN_TEXT_REPORT_H_
