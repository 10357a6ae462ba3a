// Copyright 2026 The gap_report authors.
//
// Where every run starts a day's scan: the dialogue's, the argument mode's,
// --watch's and --check's. From the command line (or the dialogue's answers,
// as a command line of a day and a threshold) come, in one place:
//
//   - the report's output, chosen once for the run (RunOutputs): the text
//     report, --gap's, the day before each line of several days, CSV, JSON
//     Lines, or none for --summary and --check;
//   - each day's scan (DayScan): its state, carried in from the day before
//     (MidnightCarry::start_scan()), and its observers: the summary's
//     figures (--summary, the days' page, --watch, --check), the timeline
//     (--html), each unit's stamps (--per-unit) and the metrics (--metrics).
//
// A new output format is a unit of its own, a DaySilenceOutput (day_outputs.h)
// or a RecordWriter (record_writer.h), and a line where RunOutputs chooses
// them; a new observer, a ScanObserver and a line in DayScan's constructor.

#ifndef GAP_REPORT_RUNS_DAY_SCAN_H_
#define GAP_REPORT_RUNS_DAY_SCAN_H_

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "days/planned_schedule.h"
#include "outputs/day_availability.h"
#include "outputs/day_outputs.h"
#include "outputs/metrics_observer.h"
#include "outputs/summary_observer.h"
#include "outputs/summary_table.h"
#include "page/day_timeline.h"
#include "page/timeline_observer.h"
#include "scan/day_summary.h"
#include "scan/gap_rule.h"
#include "scan/log_scan.h"
#include "scan/observer_set.h"
#include "scan/per_unit_state.h"

class LogReader;
class RecordWriter;
class ReportBuffer;

/// The outputs of a run's report, chosen once from its command line.
class RunOutputs {
 public:
  /// Writes into `report`; null for a run that writes no report (--check).
  RunOutputs(const CommandLine& line, ReportBuffer* report);
  ~RunOutputs();

  /// What comes before the first day: the CSV header, --summary's heading.
  void write_heading();
  /// Scans what `reader` has of `log`, whose scan started from `carry`, into
  /// the output chosen; false when a read error ended it. The plain report
  /// is written by the loop itself, and without an observer by a loop that
  /// calls none.
  bool scan(LogReader* reader, const GapRule& rule, ScanState* state, const DayLog& log,
            const MidnightCarry& carry, ScanObserver* observer);

  /// --summary's row of `summary`, of the kind `type` ("summary" for a day's
  /// of `log`, "total" for all the days', with `log` null); `share`, what its
  /// silences cost, where the summary writes that.
  void write_summary(std::string_view type, const DayLog* log, const DaySummary& summary,
                     const AvailabilityShare* share = nullptr);
  /// With --by or --shifts, the row of an hour or a shift of `log`,
  /// `period` ("12:00", "06:00-14:00"), from `share`.
  void write_period(const DayLog& log, std::string_view period, const AvailabilityShare& share);
  /// A log that could not be opened ("missing") or read to its end
  /// ("unreadable"), `type`, as a record of its own with its day, date, path
  /// and `reason`: among the silences' JSON Lines, and as a row of --summary
  /// in every form (after the day's row of what was read).
  void write_unread_day(std::string_view type, const DayLog& log, std::string_view reason);
  /// With --summary --per-unit, each unit's row for `log`, in the order the
  /// units first spoke, a silence to the end counted among its silences and
  /// marked.
  /// `day`, the day's cost, gives each unit's with its own silences (a
  /// silence to the end's unplanned part its own), where the summary writes
  /// them. Returns the units' costs added up: the units' time, and their
  /// silent time.
  AvailabilityShare write_unit_rows(const DayLog& log, const PerUnitState& units,
                                    const std::vector<SilenceToEnd>& to_end,
                                    const AvailabilityShare* day = nullptr);
  /// With --per-unit and records: a unit silent to the end of `log` as an
  /// ongoing silence's record. False where the output writes no records.
  bool write_silence_to_end(const DayLog& log, const SilenceToEnd& silence,
                            std::string_view unit_name);

 private:
  const SummaryCosts* costs() const { return costs_ ? &*costs_ : nullptr; }

  const CommandLine& line_;
  ReportBuffer* report_;
  /// --format csv or jsonl; null for text.
  std::unique_ptr<RecordWriter> records_;
  /// Each silence with its day: the records, or the text of several days;
  /// null for one day's text and for none.
  std::unique_ptr<DaySilenceOutput> day_silences_;
  /// --summary and --check: the silences are only counted.
  bool counts_only_;
  /// With --planned, --by or --shifts, the summary's columns of what the
  /// silences cost.
  std::optional<SummaryCosts> costs_;
};

/// One day's scan as the command line asks, into a run's outputs.
class DayScan {
 public:
  /// The scan of `log` from `carry` (which --per-unit, whose units are each
  /// measured within their own log, leaves aside); `run_observer`, when not
  /// null, is the run's own (the watch's, for the end of a silence).
  DayScan(const CommandLine& line, const DayLog& log, const MidnightCarry& carry,
          RunOutputs* outputs, ScanObserver* run_observer = nullptr);

  /// Scans what `reader` has from where the scan stands: called again with
  /// the same reader, it goes on. False when a read error ended it.
  bool scan(LogReader* reader);

  const DayLog& log() const { return log_; }
  /// The carry the scan started from.
  const MidnightCarry& carry() const { return carry_; }
  const ScanState& state() const { return state_; }
  /// The rule the day is scanned by.
  const GapRule& rule() const { return rule_; }
  /// With --planned, the day's planned time; else null.
  const DayPlannedTime* planned_time() const { return planned_time_ ? &*planned_time_ : nullptr; }
  /// The day's figures; gathered where the run needs them (--summary, the
  /// days' page, --watch, --check), else empty.
  const DaySummary& summary() const { return summary_; }
  /// With --summary and --planned, --by or --shifts, what the silences cost,
  /// by hour or by shift; else null.
  const DayAvailability* availability() const { return availability_ ? &*availability_ : nullptr; }
  /// With --per-unit, the units' stamps and figures; else null.
  const PerUnitState* units() const { return state_.units; }
  /// With --html, the day's timeline.
  std::optional<DayTimeline>& timeline() { return timeline_; }
  /// With --metrics outside --watch (whose metrics are its summary's), what
  /// gathers the day's metrics; else null.
  const MetricsObserver* metrics() const {
    return metrics_observer_ ? &*metrics_observer_ : nullptr;
  }

 private:
  const DayLog& log_;
  const MidnightCarry carry_;
  /// With --planned, the schedule as the day's stamps see it.
  std::optional<DayPlannedTime> planned_time_;
  const GapRule rule_;
  RunOutputs* outputs_;
  ScanState state_;
  DaySummary summary_;
  std::optional<DayAvailability> availability_;
  std::optional<PerUnitState> units_;
  std::optional<DayTimeline> timeline_;
  std::optional<SummaryObserver> summary_observer_;
  std::optional<SummaryCostsObserver> costs_observer_;
  std::optional<TimelineObserver> timeline_observer_;
  std::optional<MetricsObserver> metrics_observer_;
  /// The observers made, or none, for a scan as fast as ever.
  ObserverSet observers_;
};

#endif  // GAP_REPORT_RUNS_DAY_SCAN_H_
