// Copyright 2026 The gap_report authors.

#include "runs/day_scan.h"

#include <string>

#include "outputs/gap_prefix_report.h"
#include "outputs/no_silence_output.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"
#include "outputs/summary_table.h"
#include "scan/report_buffer.h"
#include "scan/text_report.h"
#include "scan/unit_table.h"

namespace {

/// The records' writer --format asks for; null for text.
std::unique_ptr<RecordWriter> records_writer(const CommandLine& line, ReportBuffer* report,
                                             const SummaryCosts* costs) {
  switch (line.format) {
    case OutputFormat::kText:
      return nullptr;
    case OutputFormat::kCsv:
      // The column names are fixed here, before any row, from the same options that later decide
      // which fields a row gets. A field added to the rows needs its name in these lists too.
      return std::make_unique<CsvWriter>(
          report, line.csv_separator,
          line.summary ? summary_field_names(line.per_unit, costs)
                       : silence_field_names(line.per_unit, line.planned != nullptr),
          line.summary);
    case OutputFormat::kJsonLines:
      return std::make_unique<JsonLinesWriter>(report);
  }
  // Reached only by a value outside the enumerators; with no default label, a compiler can warn
  // when a new format has no case.
  return nullptr;
}

/// The field or column that names the rows of --by or --shifts.
std::string_view period_field(const CommandLine& line) {
  // The hour wins if shifts are set as well. With neither, as for costs from --planned alone, the
  // name is empty.
  if (line.by_hour) return "hour";
  return line.shift_starts.empty() ? "" : "shift";
}

}  // namespace

// Keeps a reference to `line`, which must outlive this object. costs_ is set before records_
// because the CSV header's columns depend on it.
RunOutputs::RunOutputs(const CommandLine& line, ReportBuffer* report)
    : line_(line), report_(report), counts_only_(line.summary || line.check) {
  if (line.summary && line.summary_costs()) costs_ = SummaryCosts{period_field(line)};
  // Without a report, records_ and day_silences_ stay null and scan() falls to the output that
  // writes nothing.
  if (report == nullptr) return;
  records_ = records_writer(line, report, costs_ ? &*costs_ : nullptr);
  if (records_) {
    // Records come before the several-days text, since a record can carry its day itself. For one
    // day's text neither is made, and scan() picks the plain or the gap-prefixed report.
    day_silences_ = std::make_unique<SilenceRecords>(records_.get(), line.planned != nullptr);
  } else if (line.several_logs()) {
    day_silences_ = std::make_unique<DayPrefixReport>(report, line.show_gap);
  }
}

// Defined here, where RecordWriter is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
RunOutputs::~RunOutputs() = default;

void RunOutputs::write_heading() {
  if (records_) records_->write_header();
  if (line_.summary && !records_) report_->write(summary_table_heading(costs()));
}

bool RunOutputs::scan(LogReader* reader, const GapRule& rule, ScanState* state, const DayLog& log,
                      const MidnightCarry& carry, ScanObserver* observer) {
  // Tested first because --summary with CSV or JSON Lines also has day_silences_ set; taken later,
  // each silence would be written as a record among the summary's rows.
  if (counts_only_ || report_ == nullptr) {
    NoSilenceOutput none;
    return scan_log(reader, rule, state, &none, observer);
  }
  if (day_silences_) {
    // day_silences_ lasts for the run but the state belongs to one day, so its units are handed
    // over before each scan; they are null without --per-unit.
    day_silences_->set_units(state->units);
    DayLogOutput day_output(&log, carry, day_silences_.get());
    return scan_log(reader, rule, state, &day_output, observer);
  }
  if (line_.show_gap) {
    GapPrefixReport gap_prefixed(report_);
    return scan_log(reader, rule, state, &gap_prefixed, observer);
  }
  TextReport text(report_);
  return scan_log(reader, rule, state, &text, observer);
}

void RunOutputs::write_summary(std::string_view type, const DayLog* log, const DaySummary& summary,
                               const AvailabilityShare* share) {
  const std::string date = log != nullptr && log->date ? iso_date(*log->date) : "";
  const std::string day = log != nullptr ? log->label() : "";
  if (!records_) {
    report_->write(
        summary_table_row(date, log != nullptr ? day : "total", summary, costs(), share));
    return;
  }
  write_summary_record(type, day, date, summary, records_.get());
  // A day's or total row has no unit, but must fill the same fields in the same order as the rows
  // of write_unit_rows(): unit, ongoing, log, then costs.
  if (line_.per_unit) {
    records_->null_field("unit");
    records_->null_field("ongoing");
  }
  write_log_fields(log != nullptr ? log->path : "", "", records_.get());
  if (costs_) write_cost_fields(*costs_, share, summary.planned_silences(), "", records_.get());
  records_->end_record();
}

// Needs costs_ to be set, since both the text row and the record read it; the caller must ask for
// periods only in a run that writes costs.
void RunOutputs::write_period(const DayLog& log, std::string_view period,
                              const AvailabilityShare& share) {
  const std::string date = log.date ? iso_date(*log.date) : "";
  if (!records_) {
    report_->write(summary_table_period_row(date, period, log.label(), share, *costs_));
    return;
  }
  write_period_record(costs_->period_field, log.label(), date, share, records_.get());
  if (line_.per_unit) {
    records_->null_field("unit");
    records_->null_field("ongoing");
  }
  write_log_fields(log.path, "", records_.get());
  write_cost_fields(*costs_, &share, std::nullopt, period, records_.get());
  records_->end_record();
}

void RunOutputs::write_unread_day(std::string_view type, const DayLog& log,
                                  std::string_view reason) {
  if (report_ == nullptr) return;
  const std::string date = log.date ? iso_date(*log.date) : "";
  if (line_.summary && !records_) {
    report_->write(summary_table_unread_row(
        date, log.label() + " " + std::string(type) + ": " + std::string(reason), costs()));
    return;
  }
  if (line_.summary) {
    write_unread_summary_record(type, log.label(), date, line_.per_unit, records_.get());
  } else if (line_.format == OutputFormat::kJsonLines) {
    // The silences' CSV has their columns only.
    records_->begin_record(type);
    records_->text_field("day", log.label());
    if (log.date) {
      records_->text_field("date", date);
    } else {
      records_->null_field("date");
    }
  } else {
    // Reached by plain text and by the silences' CSV, before any record is begun, so there is none
    // to end.
    return;
  }
  write_log_fields(log.path, reason, records_.get());
  if (line_.summary && costs_)
    write_cost_fields(*costs_, nullptr, std::nullopt, "", records_.get());
  records_->end_record();
}

// The units' shares are summed as their rows are written. Each takes the day's whole observed
// time, so three units with lines in a day of 3,600,000 ms observed give 10,800,000 ms in the
// result.
AvailabilityShare RunOutputs::write_unit_rows(const DayLog& log, const PerUnitState& units,
                                              const std::vector<SilenceToEnd>& to_end,
                                              const AvailabilityShare* day) {
  const std::string date = log.date ? iso_date(*log.date) : "";
  AvailabilityShare units_share;
  const auto write_row = [&](uint32_t unit) {
    const UnitRecord record = units.record(unit);
    DaySummary summary = record.summary;
    // Skips a unit without lines, which also lets the last call below be made unconditionally.
    if (summary.lines() == 0) return;
    // The unit's cost: the day's time, its own lines and silences.
    AvailabilityShare share;
    if (day != nullptr) {
      share.observed_ms = day->observed_ms;
      share.planned_ms = day->planned_ms;
    }
    share.unplanned_silent_ms = record.unplanned_silent_ms;
    bool ongoing = false;
    for (const SilenceToEnd& silence : to_end) {
      if (silence.unit != unit) continue;
      // The summary takes the silence's full length, the cost only its unplanned part.
      summary.add_silence(silence.start_ms, silence.end_ms, silence.length_ms());
      share.unplanned_silent_ms += silence.unplanned_ms();
      ongoing = true;
    }
    // Counted after the loop, so that the share includes the silences to the end just added.
    share.silences = summary.silences();
    share.lines = summary.lines();
    units_share += share;
    const std::string_view name = units.units().name(unit);
    if (!records_) {
      report_->write(summary_table_row(date,
                                       log.label() + " unit " + std::string(shown_unit_name(name)) +
                                           (ongoing ? " (silent to the end)" : ""),
                                       summary, costs(), &share));
      // Leaves only the lambda; the loop below goes on to the next unit.
      return;
    }
    write_summary_record("unit", log.label(), date, summary, records_.get());
    records_->begin_log_text("unit");
    records_->log_text(name);
    records_->end_log_text();
    records_->bool_field("ongoing", ongoing);
    write_log_fields(log.path, "", records_.get());
    if (costs_) write_cost_fields(*costs_, &share, summary.planned_silences(), "", records_.get());
    records_->end_record();
  };
  for (uint32_t unit = 0; unit < units.units().size(); ++unit)
    write_row(unit);
  // kOtherUnits is not among the indexes the loop counts through, so it gets its own call and its
  // row comes last.
  write_row(UnitTable::kOtherUnits);
  return units_share;
}

bool RunOutputs::write_silence_to_end(const DayLog& log, const SilenceToEnd& silence,
                                      std::string_view unit_name) {
  if (!records_) return false;
  SilenceRecord record;
  record.log = &log;
  record.start_ms = silence.start_ms;
  record.end_ms = silence.end_ms;
  record.gap_ms = silence.length_ms();
  record.unit = unit_name;
  record.ongoing = true;
  // Set only with --planned, the same condition that gives the silences' CSV its planned columns.
  if (line_.planned) record.planned_ms = silence.planned_ms;
  write_silence_fields(record, records_.get());
  records_->end_record();
  return true;
}

// Keeps a reference to `log`, and state_, rule_ and the observers are given addresses of members,
// so the object must stay where it was built and `log` must outlive it. planned_time_ is declared
// before rule_ because the rule is built from its address.
DayScan::DayScan(const CommandLine& line, const DayLog& log, const MidnightCarry& carry,
                 RunOutputs* outputs, ScanObserver* run_observer)
    : log_(log),
      carry_(line.per_unit ? MidnightCarry() : carry),
      planned_time_(line.planned
                        ? std::optional<DayPlannedTime>(std::in_place, *line.planned, log.date)
                        : std::nullopt),
      rule_(line.threshold_seconds, planned_time_ ? &*planned_time_ : nullptr),
      outputs_(outputs) {
  carry_.start_scan(&state_);
  // With --per-unit each log's units start afresh.
  if (line.per_unit) state_.units = &units_.emplace();
  const bool days_page = line.html_path && line.several_logs();
  // Made before the observers are chosen, since its presence decides which one gathers the
  // summary.
  if (line.summary && line.summary_costs()) {
    if (line.shift_starts.empty()) {
      availability_.emplace(planned_time());
    } else {
      availability_.emplace(planned_time(), kMsPerDay, line.shift_starts);
    }
  }
  // One or the other, never both: each is given summary_, and two observers filling it would count
  // the day twice.
  if (availability_) {
    observers_.add(&costs_observer_.emplace(&summary_, &*availability_, &log_, carry_));
  } else if (line.summary || days_page || line.watch || line.check) {
    observers_.add(&summary_observer_.emplace(&summary_, &log_, carry_));
  }
  if (line.html_path) {
    DayTimeline& timeline = timeline_.emplace();
    if (planned_time_) timeline.plan(*planned_time_);
    // Takes state_.units as it stands now, so the units must have been set above; null means no
    // --per-unit.
    observers_.add(&timeline_observer_.emplace(&timeline, state_.units));
  }
  if (line.metrics_path && !line.watch) observers_.add(&metrics_observer_.emplace(&log_, carry_));
  if (run_observer != nullptr) observers_.add(run_observer);
}

// The state and the observers live in this object, not in the call, so a further call continues
// from the last stamp and adds to the same figures.
bool DayScan::scan(LogReader* reader) {
  return outputs_->scan(reader, rule_, &state_, log_, carry_, observers_.chosen());
}
