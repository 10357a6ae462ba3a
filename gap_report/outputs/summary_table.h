// Copyright 2026 The gap_report authors.
//
// How --summary writes a day's figures (scan/day_summary.h): as a record of
// CSV or JSON Lines, or as a row of the text table.

#ifndef GAP_REPORT_OUTPUTS_SUMMARY_TABLE_H_
#define GAP_REPORT_OUTPUTS_SUMMARY_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/day_availability.h"
#include "scan/day_summary.h"

class RecordWriter;

/// What the summary adds with --planned, --by or --shifts: after every
/// field or column of its own, what the silences cost (planned_silences,
/// planned_ms, unplanned_silent_ms, availability, mtbs_ms, mean_silence_ms);
/// with --by or --shifts, rows of each hour or shift too, named in a field
/// of their own, last (in the text table, the column after the date).
struct SummaryCosts {
  /// "hour" or "shift": the field that names a row's stretch of the day;
  /// empty without --by and --shifts.
  std::string_view period_field;
};

/// A summary as a record of the kind `type` ("summary" for a day, "total"),
/// its day told by `day_code` and `iso_date` (null where empty). The caller
/// ends the record, after any field of its own.
void write_summary_record(std::string_view type, std::string_view day_code,
                          std::string_view iso_date, const DaySummary& summary,
                          RecordWriter* writer);

/// The fields after those of write_summary_record() and a unit's: the
/// log's path and, for a log that could not be read, why; null where empty.
void write_log_fields(std::string_view path, std::string_view reason, RecordWriter* writer);

/// The summary's record of a log that could not be read, of the kind `type`
/// ("missing", "unreadable"): its day and date, its figures null (with
/// `per_unit` the unit's fields too). The caller writes write_log_fields()
/// and ends the record.
void write_unread_summary_record(std::string_view type, std::string_view day_code,
                                 std::string_view iso_date, bool per_unit, RecordWriter* writer);

/// The fields of `costs` after those of the log: the figures of `share`
/// (null where there is none: an unread log), `planned_silences` (null
/// where not counted), the stretch `period` (null where empty).
void write_cost_fields(const SummaryCosts& costs, const AvailabilityShare* share,
                       std::optional<uint64_t> planned_silences, std::string_view period,
                       RecordWriter* writer);

/// The record of an hour or a shift of the kind `type` ("hour", "shift"):
/// its lines and the silences that ended in it; the figures of a day it does
/// not have are null. The caller goes on as after write_summary_record().
void write_period_record(std::string_view type, std::string_view day_code,
                         std::string_view iso_date, const AvailabilityShare& share,
                         RecordWriter* writer);

/// The silent share as a percentage with two decimals: "2.96%".
std::string silent_percent(const DaySummary& summary);

/// The names of the fields write_summary_record() writes, for a CSV header;
/// with `per_unit`, unit and ongoing after them, which the records of
/// --summary --per-unit add; then path and reason (write_log_fields()); with
/// `costs`, those of write_cost_fields().
std::vector<std::string> summary_field_names(bool per_unit = false,
                                             const SummaryCosts* costs = nullptr);

/// The text form: an aligned table, a heading row, one row a day, the total
/// last. Each row is made as its day ends, in columns of fixed width, so that
/// the table takes no memory that grows with the days; the day or log comes
/// last, where a long name of a log moves nothing.
/// With `costs`, the columns of what the silences cost come before the
/// day or log, the figures of `share` ("-" where there are none).
std::string summary_table_heading(const SummaryCosts* costs = nullptr);
std::string summary_table_row(std::string_view iso_date, std::string_view label,
                              const DaySummary& summary, const SummaryCosts* costs = nullptr,
                              const AvailabilityShare* share = nullptr);
/// The row of an hour or a shift, `period` ("12:00", "06:00-14:00").
std::string summary_table_period_row(std::string_view iso_date, std::string_view period,
                                     std::string_view label, const AvailabilityShare& share,
                                     const SummaryCosts& costs);
/// The row of a log that could not be read: its figures "-".
std::string summary_table_unread_row(std::string_view iso_date, std::string_view label,
                                     const SummaryCosts* costs = nullptr);

#endif  // GAP_REPORT_OUTPUTS_SUMMARY_TABLE_H_
