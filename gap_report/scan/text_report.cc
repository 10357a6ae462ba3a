// Copyright 2026 The gap_report authors.

#include "scan/text_report.h"

#include <string_view>

// Lines that are not whole pass from the log to the report part by part; the callbacks drop the
// result of write(), so failed() is asked at the end.
bool write_long_line(LogReader* log, const Piece& piece, ReportBuffer* report) {
  return log->copy(piece, [report](std::string_view text) { report->write(text); }) &&
         !report->failed();
}

bool write_ended_report_line(const ReportedSilence& silence, ReportBuffer* report) {
  const Piece& line = *silence.line;
  char last = '\0';
  if (line.whole) {
    if (!report->write(line.text)) return false;
    if (!line.text.empty()) last = line.text.back();
  } else if (!silence.log->copy(line, [report, &last](std::string_view text) {
               report->write(text);
               if (!text.empty()) last = text.back();
             })) {
    return false;
  }
  // An empty line leaves `last` at '\0' and so gets a line feed too.
  if (last != '\n') report->write("\n");
  return !report->failed();
}
