// Copyright 2026 The gap_report authors.

#include "outputs/day_outputs.h"

#include <string_view>

#include "outputs/number_text.h"
#include "outputs/record_template.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/text_report.h"

// Writes the silences of a run of days in two forms: report lines behind their log's label, or CSV
// or JSON Lines records. For a record, write() fills a SilenceRecord, and take_log() adds the
// date, remaking the date and template only when the log changes. The template then gets the first
// try; if it does not take the record, the fields are written one by one.
bool DayPrefixReport::write(const DaySilence& silence) {
  report_->write(silence.log->label());
  report_->write("\t");
  if (show_gap_) {
    char text[kMaxPlannedGapText + 1];
    const size_t size = write_gap_of_planned(silence.gap_ms, silence.silence->planned_ms, text);
    text[size] = '\t';
    report_->write(std::string_view(text, size + 1));
  }
  return !report_->failed() && write_ended_report_line(*silence.silence, report_);
}

bool SilenceRecords::write(const DaySilence& silence) {
  const ReportedSilence& reported = *silence.silence;
  SilenceRecord record;
  record.log = silence.log;
  record.start_ms = silence.start_ms;
  record.end_ms = reported.end_ms;
  record.gap_ms = silence.gap_ms;
  record.start_days_before = silence.start_days_before;
  record.line_number = reported.line_number;
  if (units_ != nullptr) record.unit = units_->units().name(units_->unit());
  if (with_planned_) record.planned_ms = reported.planned_ms;
  take_log(&record);
  // The line without its line end: the reader keeps the LF, a CR before it
  // is already gone.
  const auto without_line_end = [](std::string_view part) {
    if (!part.empty() && part.back() == '\n') part.remove_suffix(1);
    return part;
  };
  // Only a line that is whole has its text at hand for the template. `written` is read only after
  // the template has taken the record.
  if (reported.line->whole) {
    bool written;
    if (template_.write(record, without_line_end(reported.line->text), writer_, &written)) {
      return written;
    }
  }
  bool read = true;
  record.write_line = [&](RecordWriter* writer) {
    const auto write_part = [&](std::string_view part) {
      writer->log_text(without_line_end(part));
    };
    if (reported.line->whole) {
      write_part(reported.line->text);
    } else {
      // The line comes through copy_line() here, and its failure is kept in `read` until the
      // record is finished.
      read = reported.copy_line(write_part);
    }
  };
  write_silence_fields(record, writer_);
  // end_record() comes first so that the record is ended even when its line could not be read.
  return writer_->end_record() && read;
}

void SilenceRecords::take_log(SilenceRecord* record) {
  const DayLog& log = *record->log;
  // A log of the run keeps its place and its name: one whose place is new
  // is looked at closer.
  const bool same_log = record->unit.has_value() == with_unit_ && log_ != nullptr &&
                        (&log == log_ || (log.date == log_date_ && log.label() == log_label_));
  if (!same_log) {
    log_ = &log;
    log_date_ = log.date;
    // Date and label are kept by value to compare with later logs; log_ is only compared, never
    // read through.
    log_label_ = log.label();
    with_unit_ = record->unit.has_value();
    iso_date_ = log.date ? iso_date(*log.date) : std::string();
    // The template is made from the record, so the date has to be in it before make().
    record->iso_date = iso_date_;
    template_.make(*record, writer_);
  }
  record->iso_date = iso_date_;
}
