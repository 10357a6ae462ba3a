// Copyright 2026 The gap_report authors.
//
// A reported silence as a record of --format csv or jsonl. Its fields, in
// this order, are what scripts rely on; a later field comes after them.

#ifndef GAP_REPORT_OUTPUTS_SILENCE_RECORD_H_
#define GAP_REPORT_OUTPUTS_SILENCE_RECORD_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordWriter;
struct DayLog;

/// A silence the scan reported, and the line that ended it.
struct SilenceRecord {
  const DayLog* log = nullptr;
  /// The log's date as iso_date() writes it, where the caller keeps it from
  /// record to record; empty to have it made from `log`.
  std::string_view iso_date;
  /// The stamps of the line before (in the day before, across midnight) and
  /// of the line that ended it.
  int32_t start_ms = 0;
  int32_t end_ms = 0;
  int64_t gap_ms = 0;
  /// From 1, in that day's log.
  uint64_t line_number = 0;
  /// How many midnights lie between the start and the end: 1 across
  /// midnight, more through logs that held no time. Not beside `gap_ms`,
  /// which a silence of a day holds beside its own: copied as one, the two
  /// would be read back before the stores of them were done.
  int64_t start_days_before = 0;
  /// Hands the line's bytes, without its line end, to RecordWriter::log_text().
  std::function<void(RecordWriter*)> write_line;
  /// With --per-unit: the line's unit, written after the line with
  /// `ongoing`.
  std::optional<std::string_view> unit;
  /// A unit silent to the end of its log: no line ended the silence, so
  /// `end`, `line_number` and `line` are null, and `gap_ms` runs to the log's
  /// last stamp, `end_ms`.
  bool ongoing = false;
  /// With --planned: the silence's part in planned time, written last with
  /// the rest, `gap_ms` less it, as planned_ms and unplanned_ms.
  std::optional<int64_t> planned_ms;
};

/// Writes `record`'s fields, day, date, start, end, gap_ms, line_number and
/// line, with a unit unit and ongoing, then start_at and end_at (the start
/// and the end as local times with their dates, null where the log has no
/// date), and with a planned part planned_ms and unplanned_ms, after
/// begin_record("silence").
/// The caller ends the record, after any field of its own.
void write_silence_fields(const SilenceRecord& record, RecordWriter* writer);

/// The names of the fields write_silence_fields() writes, for a CSV header;
/// with `per_unit`, those of a record with a unit, with `planned` those of
/// one with a planned part.
std::vector<std::string> silence_field_names(bool per_unit = false, bool planned = false);

#endif  // GAP_REPORT_OUTPUTS_SILENCE_RECORD_H_
