// Copyright 2026 The gap_report authors.

#include "runs/logs_run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "outputs/number_text.h"
#include "outputs/planned_part.h"
#include "platform/platform.h"
#include "runs/log_input.h"
#include "runs/log_messages.h"
#include "scan/log_reader.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/unit_table.h"

// Reads the logs in command-line order, passing each through a DayScan and then end_day(), which
// feeds the summary, the days' page and the metrics. carry_ links the days: read_log() gives it to
// the scan and replaces it only after end_day(), since add_to_page() still needs the silence
// carried into that day. A log that cannot be opened or read sets status_ and the run goes on; a
// failed report ends it.
LogsRun::LogsRun(const CommandLine& line, ReportBuffer* report)
    : line_(line), report_(report), outputs_(line, report) {
  if (line.html_path && line.several_logs())
    days_page_.emplace(*line.html_path, line.threshold_seconds, line.logs.size(),
                       line.planned != nullptr);
  if (line.summary && (line.by_hour || !line.shift_starts.empty()))
    periods_.emplace(line, &outputs_);
}

int LogsRun::run() {
  outputs_.write_heading();
  const DayLog* previous = nullptr;
  for (const DayLog& log : line_.logs) {
    // Each unit is measured within its own log: nothing is carried across
    // midnight for it.
    if (previous == nullptr || !runs_on_into(*previous, log) || line_.per_unit)
      carry_ = MidnightCarry();
    previous = &log;
    read_log(log);
    // Checked after each log, so a report that can no longer be written ends the run before the
    // total is attempted.
    if (report_->failed()) return kExitFailed;
  }
  // The last day may have left a shift held past midnight; its row has to come before the total.
  if (periods_) periods_->flush();
  if (line_.summary) {
    outputs_.write_summary("total", nullptr, total_,
                           line_.summary_costs() ? &total_costs_ : nullptr);
  }
  return status_;
}

void LogsRun::say_of(const DayLog& log, const std::string& text) const {
  // The report so far goes out first: on one terminal or file, the note
  // comes after the lines it follows.
  report_->flush();
  std::fflush(stdout);
  say(line_.names_logs ? &log : nullptr, text);
}

void LogsRun::read_log(const DayLog& log) {
  const DayLog* named = line_.names_logs ? &log : nullptr;
  OpenLog open;
  open.hand_on_before_waiting(report_);
  if (!open.open(log)) {
    if (days_page_) days_page_->add_unread_day(log, nullptr, false);
    if (line_.metrics_path) metrics_.push_back(DayMetrics::unread(log, kLogNotOpened));
    write_error_message(open.cannot_open_message(log));
    // The shift held from the day before cannot get its part after midnight from this log, so its
    // row goes out before the row of the missing day.
    if (periods_) periods_->flush();
    outputs_.write_unread_day("missing", log, open.cannot_open_reason());
    status_ = kExitFailed;
    carry_ = MidnightCarry();  // nobody knows what happened that day
    return;
  }
  LogReader reader(open.source());
  DayScan day(line_, log, carry_, &outputs_);
  const bool complete = day.scan(&reader);
  // Runs for a log read only in part too, so what was scanned still counts in the total. carry_
  // must still be the one that came into this day.
  end_day(&day, complete);
  if (report_->failed()) return;
  if (!complete) {
    report_->drop_unfinished_line();
    say_message(named, kCannotRead);
    outputs_.write_unread_day("unreadable", log, message_line(kCannotRead));
    status_ = kExitFailed;
    read_error_ = true;
    // The rest of this day is unknown, so no silence may be carried out of it into the next log.
    carry_ = MidnightCarry();
  } else {
    carry_ = carry_.after_day(day.state().entry);
  }
}

void LogsRun::end_day(DayScan* day, bool complete) {
  // With --per-unit, the day's costs are its units' together.
  std::optional<AvailabilityShare> costs;
  if (day->units() != nullptr) costs = end_units(*day, complete);
  if (line_.summary) {
    const DayAvailability* availability = day->availability();
    if (periods_) periods_->write_day(day->log(), *availability);
    // The units' costs, where there are any, take precedence over the day's own, so the row and
    // the running total use the same figures.
    if (availability && !costs) costs = availability->day();
    outputs_.write_summary("summary", &day->log(), day->summary(), costs ? &*costs : nullptr);
    if (costs) total_costs_ += *costs;
  }
  total_.add(day->summary());
  if (days_page_) add_to_page(day, complete);
  // Moved out only after add_to_page(), which reads the timeline through `day`. Each scanned log
  // that has a timeline replaces the one before.
  if (day->timeline()) timeline_ = std::move(day->timeline());
  if (day->metrics()) metrics_.push_back(day->metrics()->day_metrics(day->state(), complete));
}

void LogsRun::add_to_page(DayScan* day, bool complete) {
  const DayTimeline& timeline = *day->timeline();
  if (!complete) {
    days_page_->add_unread_day(day->log(), &timeline, true);
    return;
  }
  std::optional<SilenceAcrossMidnight> across;
  if (carry_.active()) {
    // carry_ is still the one from the day before here, so a silence it runs into is shown with
    // its start before midnight and its full gap.
    for (const Silence& silence : timeline.longest_silences()) {
      if (carry_.runs_into(silence)) {
        across = SilenceAcrossMidnight{carry_.start_ms(), silence.end_ms,
                                       carry_.gap_ms(silence.end_ms), silence.line_number};
      }
    }
  }
  days_page_->add_day(day->log(), timeline, day->summary(), across ? &*across : nullptr);
}

std::optional<AvailabilityShare> LogsRun::end_units(const DayScan& day, bool complete) {
  const DayLog& log = day.log();
  const PerUnitState& units = *day.units();
  if (units.units().overflowed()) {
    say_of(log, "more than " + std::to_string(UnitTable::kMaxUnits) +
                    " units in the log; the units after them are measured together as one, " +
                    std::string(UnitTable::kOtherUnitsName));
  }
  std::vector<SilenceToEnd> to_end;
  // A log read in part has no known end, so `to_end` stays empty and no unit is called silent to
  // it.
  if (complete) to_end = units.silences_to_end(day.rule(), units.last_stamp_ms());
  if (line_.html_path && !days_page_) lanes_ = unit_lanes_of(units, to_end);
  if (line_.summary) {
    const std::optional<AvailabilityShare> costs =
        day.availability() ? std::optional<AvailabilityShare>(day.availability()->day())
                           : std::nullopt;
    // Gets the day's costs beside the units' rows, but returns the units' sum, which end_day()
    // then uses for the day's row and the total.
    const AvailabilityShare units_costs =
        outputs_.write_unit_rows(log, units, to_end, costs ? &*costs : nullptr);
    if (!costs) return std::nullopt;
    return units_costs;
  }
  for (const SilenceToEnd& silence : to_end) {
    const std::string_view name = units.units().name(silence.unit);
    // True means the outputs have taken the silence as a record; otherwise it is told on standard
    // error below.
    if (outputs_.write_silence_to_end(log, silence, name)) continue;
    say_of(log, "unit " + std::string(shown_unit_name(name)) + " silent since " +
                    format_stamp(silence.start_ms) + ", " + format_gap(silence.length_ms()) +
                    " to the end of the log" + planned_part_text(silence.planned_ms));
  }
  return std::nullopt;
}
