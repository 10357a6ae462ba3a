// Copyright 2026 The gap_report authors.

#include "outputs/gap_prefix_report.h"

#include <string_view>

#include "outputs/number_text.h"
#include "scan/text_report.h"

// Sends the gap and its tab as one piece, then the line; if the first write fails, the line is not
// tried.
bool GapPrefixReport::write(const ReportedSilence& silence) {
  char text[kMaxPlannedGapText + 1];
  const size_t size = write_gap_of_planned(silence.gap_ms, silence.planned_ms, text);
  text[size] = '\t';
  return report_->write(std::string_view(text, size + 1)) &&
         write_ended_report_line(silence, report_);
}
