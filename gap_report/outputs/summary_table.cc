// Copyright 2026 The gap_report authors.

#include "outputs/summary_table.h"

#include <iterator>
#include <utility>

#include "outputs/number_text.h"
#include "outputs/record_writer.h"

namespace {

/// The share of the unplanned time not silent, in millionths, rounded;
/// empty where none of the time was unplanned.
std::optional<int64_t> availability_millionths(const AvailabilityShare& share) {
  const int64_t unplanned = share.unplanned_ms();
  // Also keeps the division below from a zero divisor.
  if (unplanned <= 0) return std::nullopt;
  constexpr int64_t kMillion = 1000000;
  // Adding half the divisor rounds to the nearest millionth: 1,000 silent of 3,000 unplanned gives
  // (2,000,000,000 + 1,500) / 3,000 = 666,667. The product stays within 64 bits up to about 9.2 *
  // 10^12 ms of time, over a hundred thousand days.
  return ((unplanned - share.unplanned_silent_ms) * kMillion + unplanned / 2) / unplanned;
}

/// A text field, null where `text` is empty.
void write_text_or_null(std::string_view name, std::string_view text, RecordWriter* writer) {
  if (text.empty()) {
    writer->null_field(name);
  } else {
    writer->text_field(name, text);
  }
}

}  // namespace

// The order of the calls here is the order of the CSV columns, since summary_field_names() runs
// this function to get its names. write_period_record() repeats that order by hand and has to
// change along with it.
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
  // Without a silence there is no longest one, so its two stamps are written as null and not as a
  // time of day that would look real. The first and last stamps depend on has_stamps() instead, as
  // a day can have stamps and no silence.
  const bool any_silence = summary.silences() != 0;
  stamp_or_null("longest_start", any_silence, summary.longest_start_ms());
  stamp_or_null("longest_end", any_silence, summary.longest_end_ms());
  stamp_or_null("first", summary.has_stamps(), summary.first_ms());
  stamp_or_null("last", summary.has_stamps(), summary.last_ms());
  writer->decimal_field("silent_share", summary.silent_share_millionths(),
                        DaySummary::kShareDecimals);
}

// Every figure's field is written even when its value is absent, so records with and without a
// share have the same columns. It does not begin a record: the caller must have done so.
void write_cost_fields(const SummaryCosts& costs, const AvailabilityShare* share,
                       std::optional<uint64_t> planned_silences, std::string_view period,
                       RecordWriter* writer) {
  const auto number_or_null = [writer](std::string_view name, std::optional<int64_t> number) {
    if (number) {
      writer->number_field(name, *number);
    } else {
      writer->null_field(name);
    }
  };
  // Separate from `share`, because a caller can have one without the other. The count is converted
  // to a signed number so that it fits number_or_null().
  number_or_null("planned_silences",
                 planned_silences ? std::optional<int64_t>(*planned_silences) : std::nullopt);
  number_or_null("planned_ms", share ? std::optional<int64_t>(share->planned_ms) : std::nullopt);
  number_or_null("unplanned_silent_ms",
                 share ? std::optional<int64_t>(share->unplanned_silent_ms) : std::nullopt);
  // Null for two reasons: there is no share, or the share has no unplanned time to divide by.
  const std::optional<int64_t> availability =
      share ? availability_millionths(*share) : std::nullopt;
  if (availability) {
    writer->decimal_field("availability", *availability, DaySummary::kShareDecimals);
  } else {
    writer->null_field("availability");
  }
  number_or_null("mtbs_ms", share ? share->mtbs_ms() : std::nullopt);
  number_or_null("mean_silence_ms", share ? share->mean_silence_ms() : std::nullopt);
  // Whether the field exists depends on `costs` alone, not on `period`: with a field named "hour"
  // and an empty period, "hour" is still written, as null. That is how summary_field_names() gets
  // its name.
  if (!costs.period_field.empty()) write_text_or_null(costs.period_field, period, writer);
}

void write_period_record(std::string_view type, std::string_view day_code,
                         std::string_view iso_date, const AvailabilityShare& share,
                         RecordWriter* writer) {
  writer->begin_record(type);
  write_text_or_null("day", day_code, writer);
  write_text_or_null("date", iso_date, writer);
  writer->number_field("lines", static_cast<int64_t>(share.lines));
  writer->number_field("silences", static_cast<int64_t>(share.silences));
  // These are the names write_summary_record() writes after "silences", in its order, so that the
  // values of an hour or shift land under the right CSV headings.
  for (const char* name :
       {"silent_ms", "longest_ms", "longest_start", "longest_end", "first", "last", "silent_share"})
    writer->null_field(name);
}

void write_log_fields(std::string_view path, std::string_view reason, RecordWriter* writer) {
  write_text_or_null("path", path, writer);
  write_text_or_null("reason", reason, writer);
}

void write_unread_summary_record(std::string_view type, std::string_view day_code,
                                 std::string_view iso_date, bool per_unit, RecordWriter* writer) {
  writer->begin_record(type);
  // Asked for without costs, so the list ends with path and reason, the two that the next line
  // drops. A field added after them in summary_field_names() would change how many have to go.
  std::vector<std::string> names = summary_field_names(per_unit);
  names.resize(names.size() - 2);  // the log's fields, which the caller writes
  for (const std::string& name : names) {
    // Any name but day and date gets an empty text, which write_text_or_null() turns into null.
    write_text_or_null(name, name == "day" ? day_code : name == "date" ? iso_date : "", writer);
  }
}

// The 50 rounds to the nearest hundredth of a percent: 29,600 millionths become 296, written as
// "2.96%".
std::string silent_percent(const DaySummary& summary) {
  // Hundredths of a percent, from the millionths.
  return format_decimal((summary.silent_share_millionths() + 50) / 100, 2) + "%";
}

// Collects the names by running the record functions against a FieldNames with empty values, so
// the header follows their fields. The unit's and the log's names are spelled out here and must
// match what is written for them, in the same order.
std::vector<std::string> summary_field_names(bool per_unit, const SummaryCosts* costs) {
  FieldNames names;
  write_summary_record("summary", "", "", DaySummary(), &names);
  std::vector<std::string> fields = names.names();
  if (per_unit) {
    fields.emplace_back("unit");
    fields.emplace_back("ongoing");
  }
  fields.emplace_back("path");
  fields.emplace_back("reason");
  if (costs != nullptr) {
    // A second collector, because the unit's and the log's names come between the summary's fields
    // and these. The record is begun here since write_cost_fields() does not do it.
    FieldNames cost_names;
    cost_names.begin_record("summary");
    write_cost_fields(*costs, nullptr, std::nullopt, "", &cost_names);
    fields.insert(fields.end(), cost_names.names().begin(), cost_names.names().end());
  }
  return fields;
}

namespace {

/// A column of the text table: its width, and whether it is aligned left.
struct Column {
  // The least width: a longer cell is not cut but pushes the rest of its row to the right.
  int width;
  bool left;
};

/// The day's columns, from the date to the silent share.
constexpr Column kDayColumns[] = {{10, true}, {10, false}, {9, false}, {12, false}, {11, false},
                                  {13, true}, {13, true},  {13, true}, {13, true},  {7, false}};
/// Those of what the silences cost, after them.
constexpr Column kCostColumns[] = {{16, false}, {10, false}, {19, false},
                                   {12, false}, {10, false}, {15, false}};
/// That of the hour or shift, after the date.
constexpr Column kPeriodColumn = {11, true};

/// A row of `cells` in the table's columns, the day or log `label` last.
std::string table_row(const std::vector<std::string>& cells, const SummaryCosts* costs,
                      std::string_view label) {
  // The columns are put together by the same tests on `costs` that decide which cells a row gets:
  // 10 for a day, 1 more for a named period, 6 more for the costs. A row must not have more cells
  // than columns, or the loop below would index past the end.
  std::vector<Column> columns(std::begin(kDayColumns), std::end(kDayColumns));
  if (costs != nullptr) {
    // Second place, right after the date, where first_cells() and the heading put the period's
    // cell.
    if (!costs->period_field.empty()) columns.insert(columns.begin() + 1, kPeriodColumn);
    columns.insert(columns.end(), std::begin(kCostColumns), std::end(kCostColumns));
  }
  std::string row;
  for (size_t index = 0; index < cells.size(); ++index) {
    const std::string& cell = cells[index];
    // The sizes are compared first because the subtraction is unsigned and would wrap to a huge
    // padding for a cell wider than its column. A cell "42" in a width of 10 gets 8 spaces, before
    // it when aligned right.
    const size_t padding = cell.size() < static_cast<size_t>(columns[index].width)
                               ? columns[index].width - cell.size()
                               : 0;
    if (index != 0) row += ' ';
    if (!columns[index].left) row.append(padding, ' ');
    row += cell;
    if (columns[index].left) row.append(padding, ' ');
  }
  row += "  ";
  row += label;
  row += '\n';
  return row;
}

/// The cells of what the silences cost: of `share`, "-" for none.
void add_cost_cells(const AvailabilityShare* share, std::optional<uint64_t> planned_silences,
                    std::vector<std::string>* cells) {
  const auto number = [](std::optional<int64_t> value) {
    return value ? std::to_string(*value) : std::string("-");
  };
  // The cells follow the order of kCostColumns and of the names in summary_table_heading(). Six
  // are added in any case, "-" for what is absent, so the label stays in its place.
  cells->push_back(planned_silences ? std::to_string(*planned_silences) : "-");
  cells->push_back(share ? std::to_string(share->planned_ms) : "-");
  cells->push_back(share ? std::to_string(share->unplanned_silent_ms) : "-");
  // Rounded a second time for the table, so 999,960 millionths show as 100.00% although some of
  // the time was silent.
  const std::optional<int64_t> availability =
      share ? availability_millionths(*share) : std::nullopt;
  // Hundredths of a percent, from the millionths.
  cells->push_back(availability ? format_decimal((*availability + 50) / 100, 2) + "%" : "-");
  cells->push_back(number(share ? share->mtbs_ms() : std::nullopt));
  cells->push_back(number(share ? share->mean_silence_ms() : std::nullopt));
}

/// The first cells, the date's and the period's.
std::vector<std::string> first_cells(std::string_view iso_date, const SummaryCosts* costs,
                                     std::string_view period) {
  std::vector<std::string> cells{iso_date.empty() ? "-" : std::string(iso_date)};
  // The cell is there whenever the period's column is, so a day's row, which passes an empty
  // period, shows "-" under it.
  if (costs != nullptr && !costs->period_field.empty())
    cells.push_back(period.empty() ? "-" : std::string(period));
  return cells;
}

}  // namespace

// Built by table_row() like the other rows, which gives the headings the same widths and alignment
// as the figures below them.
std::string summary_table_heading(const SummaryCosts* costs) {
  std::vector<std::string> cells{"date"};
  if (costs != nullptr && !costs->period_field.empty()) cells.emplace_back(costs->period_field);
  for (const char* name : {"lines", "silences", "silent_ms", "longest_ms", "longest_start",
                           "longest_end", "first", "last", "silent"})
    cells.emplace_back(name);
  if (costs != nullptr) {
    for (const char* name : {"planned_silences", "planned_ms", "unplanned_silent_ms",
                             "availability", "mtbs_ms", "mean_silence_ms"})
      cells.emplace_back(name);
  }
  return table_row(cells, costs, "day");
}

std::string summary_table_row(std::string_view iso_date, std::string_view label,
                              const DaySummary& summary, const SummaryCosts* costs,
                              const AvailabilityShare* share) {
  const bool any_silence = summary.silences() != 0;
  const auto stamp = [](bool known, int32_t stamp_ms) {
    return known ? format_stamp(stamp_ms) : std::string("-");
  };
  std::vector<std::string> cells = first_cells(iso_date, costs, "");
  // Nine cells, in the order of the heading's names from "lines" to "silent". The temporary vector
  // lives until the loop ends, so its strings can be moved out.
  for (std::string& cell : std::vector<std::string>{
           std::to_string(summary.lines()), std::to_string(summary.silences()),
           std::to_string(summary.silent_ms()), std::to_string(summary.longest_ms()),
           stamp(any_silence, summary.longest_start_ms()),
           stamp(any_silence, summary.longest_end_ms()),
           stamp(summary.has_stamps(), summary.first_ms()),
           stamp(summary.has_stamps(), summary.last_ms()), silent_percent(summary)})
    cells.push_back(std::move(cell));
  // The count of planned silences comes from the summary and shows even when `share` is null and
  // the other cost cells are "-".
  if (costs != nullptr) add_cost_cells(share, summary.planned_silences(), &cells);
  return table_row(cells, costs, label);
}

std::string summary_table_period_row(std::string_view iso_date, std::string_view period,
                                     std::string_view label, const AvailabilityShare& share,
                                     const SummaryCosts& costs) {
  std::vector<std::string> cells = first_cells(iso_date, &costs, period);
  cells.push_back(std::to_string(share.lines));
  cells.push_back(std::to_string(share.silences));
  // Seven dashes, for silent_ms to silent: figures of a whole day that an hour or shift does not
  // have. With lines and silences they make up the nine cells of a day's row.
  cells.resize(cells.size() + 7, "-");
  add_cost_cells(&share, std::nullopt, &cells);
  return table_row(cells, &costs, label);
}

std::string summary_table_unread_row(std::string_view iso_date, std::string_view label,
                                     const SummaryCosts* costs) {
  std::vector<std::string> cells = first_cells(iso_date, costs, "");
  // Nine dashes, one for each figure from lines to silent, so the cost cells start in their own
  // columns.
  cells.resize(cells.size() + 9, "-");
  if (costs != nullptr) add_cost_cells(nullptr, std::nullopt, &cells);
  return table_row(cells, costs, label);
}
