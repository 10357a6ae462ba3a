// Copyright 2026 The gap_report authors.

#include "outputs/day_outputs.h"

#include <string_view>

#include "outputs/number_text.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/text_report.h"

bool DayPrefixReport::write(const DaySilence& silence) {
  report_->write(silence.log->label());
  report_->write("\t");
  if (show_gap_) {
    char text[kMaxGapText + 1];
    const size_t size = write_gap(silence.gap_ms, text);
    text[size] = '\t';
    report_->write(std::string_view(text, size + 1));
  }
  return !report_->failed() && write_report_line(*silence.silence, report_);
}

bool SilenceRecords::write(const DaySilence& silence) {
  const ReportedSilence& reported = *silence.silence;
  bool read = true;
  SilenceRecord record;
  record.log = silence.log;
  record.start_ms = silence.start_ms;
  record.end_ms = reported.end_ms;
  record.gap_ms = silence.gap_ms;
  record.line_number = reported.line_number;
  if (units_ != nullptr) record.unit = units_->units().name(units_->unit());
  record.write_line = [&reported, &read](RecordWriter* writer) {
    // The line without its line end: the reader keeps the LF, a CR before it
    // is already gone.
    const auto write_part = [writer](std::string_view part) {
      if (!part.empty() && part.back() == '\n') part.remove_suffix(1);
      writer->log_text(part);
    };
    if (reported.line->whole) {
      write_part(reported.line->text);
    } else {
      read = reported.copy_line(write_part);
    }
  };
  write_silence_fields(record, writer_);
  return writer_->end_record() && read;
}
