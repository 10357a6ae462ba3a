// Copyright 2026 The gap_report authors.

#include "scan/text_report.h"

#include <string_view>

bool write_long_line(LogReader* log, const Piece& piece, ReportBuffer* report) {
  return log->copy(piece, [report](std::string_view text) { report->write(text); }) &&
         !report->failed();
}
