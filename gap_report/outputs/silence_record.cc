// Copyright 2026 The gap_report authors.

#include "outputs/silence_record.h"

#include "days/day_log.h"
#include "outputs/number_text.h"
#include "outputs/record_writer.h"
#include "scan/milliseconds.h"

namespace {

/// The start and the end with their date: null without one.
void write_dated_stamps(const SilenceRecord& record, RecordWriter* writer) {
  if (!record.log->date) {
    writer->null_field("start_at");
    writer->null_field("end_at");
    return;
  }
  const CalendarDay& date = *record.log->date;
  // The start counts from midnight of the log's own date, so it goes negative when the silence
  // began earlier: 85,800,000 (23:50) with one midnight between gives -600,000, ten minutes before
  // that date begins.
  writer->text_field("start_at",
                     iso_date_time(date, record.start_ms - record.start_days_before * kMsPerDay));
  if (record.ongoing) {
    writer->null_field("end_at");
  } else {
    writer->text_field("end_at", iso_date_time(date, record.end_ms));
  }
}

}  // namespace

// Dereferences `record.log` at once, so it must be set even for a record that only yields names.
void write_silence_fields(const SilenceRecord& record, RecordWriter* writer) {
  writer->begin_record("silence");
  writer->text_field("day", record.log->label());
  if (!record.iso_date.empty()) {
    writer->text_field("date", record.iso_date);
  } else if (record.log->date) {
    writer->text_field("date", iso_date(*record.log->date));
  } else {
    writer->null_field("date");
  }
  // One buffer serves both stamps, so text_field() must be done with the start's view when it
  // returns: the end overwrites it.
  char stamp[kMaxStampText];
  writer->text_field("start", std::string_view(stamp, write_stamp(record.start_ms, stamp)));
  if (record.ongoing) {
    writer->null_field("end");
  } else {
    writer->text_field("end", std::string_view(stamp, write_stamp(record.end_ms, stamp)));
  }
  writer->number_field("gap_ms", record.gap_ms);
  // Both branches write the same two names in the same order, which keeps an ongoing silence in
  // step with the CSV header.
  if (record.ongoing) {
    writer->null_field("line_number");
    writer->null_field("line");
  } else {
    writer->number_field("line_number", static_cast<int64_t>(record.line_number));
    writer->begin_log_text("line");
    // Calling an empty std::function would throw; without one the field is still begun and ended.
    if (record.write_line) record.write_line(writer);
    writer->end_log_text();
  }
  if (record.unit) {
    writer->begin_log_text("unit");
    writer->log_text(*record.unit);
    writer->end_log_text();
    writer->bool_field("ongoing", record.ongoing);
  }
  write_dated_stamps(record, writer);
  // A gap of 600,000 with 200,000 planned leaves 400,000 unplanned.
  if (record.planned_ms) {
    writer->number_field("planned_ms", *record.planned_ms);
    writer->number_field("unplanned_ms", record.gap_ms - *record.planned_ms);
  }
}

// Runs the real writer on an otherwise empty record, so the header follows any change to the
// fields. `unit` and `planned_ms` need only hold a value, even "" or 0, for their fields to
// appear.
std::vector<std::string> silence_field_names(bool per_unit, bool planned) {
  const DayLog log;
  SilenceRecord record;
  record.log = &log;
  if (per_unit) record.unit = "";
  if (planned) record.planned_ms = 0;
  FieldNames names;
  write_silence_fields(record, &names);
  return names.names();
}
