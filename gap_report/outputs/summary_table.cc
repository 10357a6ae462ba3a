// Copyright 2026 The gap_report authors.

#include "outputs/summary_table.h"

#include <cstdio>

#include "outputs/number_text.h"
#include "outputs/record_writer.h"

namespace {

/// A text field, null where `text` is empty.
void write_text_or_null(std::string_view name, std::string_view text, RecordWriter* writer) {
  if (text.empty()) {
    writer->null_field(name);
  } else {
    writer->text_field(name, text);
  }
}

}  // namespace

void write_summary_record(std::string_view type, std::string_view day_code,
                          std::string_view iso_date, const DaySummary& summary,
                          RecordWriter* writer) {
  const auto text_or_null = [writer](std::string_view name, std::string_view text) {
    write_text_or_null(name, text, writer);
  };
  const auto stamp_or_null = [writer](std::string_view name, bool known, int32_t stamp_ms) {
    if (known) {
      writer->text_field(name, format_stamp(stamp_ms));
    } else {
      writer->null_field(name);
    }
  };
  writer->begin_record(type);
  text_or_null("day", day_code);
  text_or_null("date", iso_date);
  writer->number_field("lines", static_cast<int64_t>(summary.lines()));
  writer->number_field("silences", static_cast<int64_t>(summary.silences()));
  writer->number_field("silent_ms", summary.silent_ms());
  writer->number_field("longest_ms", summary.longest_ms());
  const bool any_silence = summary.silences() != 0;
  stamp_or_null("longest_start", any_silence, summary.longest_start_ms());
  stamp_or_null("longest_end", any_silence, summary.longest_end_ms());
  stamp_or_null("first", summary.has_stamps(), summary.first_ms());
  stamp_or_null("last", summary.has_stamps(), summary.last_ms());
  writer->decimal_field("silent_share", summary.silent_share_millionths(),
                        DaySummary::kShareDecimals);
}

void write_log_fields(std::string_view path, std::string_view reason, RecordWriter* writer) {
  write_text_or_null("path", path, writer);
  write_text_or_null("reason", reason, writer);
}

void write_unread_summary_record(std::string_view type, std::string_view day_code,
                                 std::string_view iso_date, bool per_unit, RecordWriter* writer) {
  writer->begin_record(type);
  std::vector<std::string> names = summary_field_names(per_unit);
  names.resize(names.size() - 2);  // the log's fields, which the caller writes
  for (const std::string& name : names) {
    write_text_or_null(name, name == "day" ? day_code : name == "date" ? iso_date : "", writer);
  }
}

std::string silent_percent(const DaySummary& summary) {
  // Hundredths of a percent, from the millionths.
  return format_decimal((summary.silent_share_millionths() + 50) / 100, 2) + "%";
}

std::vector<std::string> summary_field_names(bool per_unit) {
  FieldNames names;
  write_summary_record("summary", "", "", DaySummary(), &names);
  std::vector<std::string> fields = names.names();
  if (per_unit) {
    fields.emplace_back("unit");
    fields.emplace_back("ongoing");
  }
  fields.emplace_back("path");
  fields.emplace_back("reason");
  return fields;
}

namespace {

constexpr char kTableRow[] = "%-10s %10s %9s %12s %11s %-13s %-13s %-13s %-13s %7s  %s\n";

std::string table_row(const char* date, const char* lines, const char* silences,
                      const char* silent_ms, const char* longest_ms, const char* longest_start,
                      const char* longest_end, const char* first, const char* last,
                      const char* share, const char* label) {
  const int size = std::snprintf(nullptr, 0, kTableRow, date, lines, silences, silent_ms,
                                 longest_ms, longest_start, longest_end, first, last, share, label);
  std::string row(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(row.data(), row.size(), kTableRow, date, lines, silences, silent_ms, longest_ms,
                longest_start, longest_end, first, last, share, label);
  row.pop_back();
  return row;
}

}  // namespace

std::string summary_table_heading() {
  return table_row("date", "lines", "silences", "silent_ms", "longest_ms", "longest_start",
                   "longest_end", "first", "last", "silent", "day");
}

std::string summary_table_row(std::string_view iso_date, std::string_view label,
                              const DaySummary& summary) {
  const bool any_silence = summary.silences() != 0;
  const auto stamp = [](bool known, int32_t stamp_ms) {
    return known ? format_stamp(stamp_ms) : std::string("-");
  };
  const std::string share = silent_percent(summary);
  return table_row(
      iso_date.empty() ? "-" : std::string(iso_date).c_str(),
      std::to_string(summary.lines()).c_str(), std::to_string(summary.silences()).c_str(),
      std::to_string(summary.silent_ms()).c_str(), std::to_string(summary.longest_ms()).c_str(),
      stamp(any_silence, summary.longest_start_ms()).c_str(),
      stamp(any_silence, summary.longest_end_ms()).c_str(),
      stamp(summary.has_stamps(), summary.first_ms()).c_str(),
      stamp(summary.has_stamps(), summary.last_ms()).c_str(), share.c_str(),
      std::string(label).c_str());
}

std::string summary_table_unread_row(std::string_view iso_date, std::string_view label) {
  return table_row(iso_date.empty() ? "-" : std::string(iso_date).c_str(), "-", "-", "-", "-", "-",
                   "-", "-", "-", "-", std::string(label).c_str());
}
