// Copyright 2026 The gap_report authors.

#include "gap_rule.h"

#include <string_view>

#include "gap_format.h"

// Writes the parts of a reported line kept out of the inline path; writes inside the copy callback
// drop their result, so the report is asked afterwards.
bool write_long_line(LogReader* log, const Piece& piece, ReportBuffer* report) {
  return log->copy(piece, [report](std::string_view text) { report->write(text); }) &&
         !report->failed();
}

bool write_gap_before_line(int32_t gap_ms, ReportBuffer* report) {
  char text[kMaxGapText + 1];
  size_t size = write_gap(gap_ms, text);
  text[size] = '\t';
  return report->write(std::string_view(text, size + 1));
}
