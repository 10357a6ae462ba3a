// Copyright 2026 The gap_report authors.

#include "runs/argument_run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "days/day_log.h"
#include "days/live_clock.h"
#include "days/log_input.h"
#include "days/midnight_carry.h"
#include "outputs/day_outputs.h"
#include "outputs/day_summary.h"
#include "outputs/gap_format.h"
#include "outputs/gap_prefix_report.h"
#include "outputs/record_writer.h"
#include "outputs/report_buffer.h"
#include "outputs/silence_record.h"
#include "outputs/summary_observer.h"
#include "outputs/text_report.h"
#include "page/day_timeline.h"
#include "page/days_page.h"
#include "page/timeline_observer.h"
#include "page/timeline_page.h"
#include "platform/platform.h"
#include "runs/check_run.h"
#include "runs/watch_run.h"
#include "scan/gap_rule.h"
#include "scan/kernels/kernels.h"
#include "scan/log_reader.h"
#include "scan/log_scan.h"
#include "scan/per_unit_state.h"
#include "scan/stream_source.h"

namespace {

bool write_to_stdout(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

/// Makes what was written to standard output reach it; false where any of it
/// was lost.
bool finish_stdout() {
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

/// Why the report or the page would destroy a file, if they would: standard
/// output is one of the logs, or the page would replace a log or the report.
/// A log that cannot be opened is left to its own message.
const char* overwrite_refusal(const CommandLine& line) {
  const std::optional<FileId> output = file_id_of_stream(StandardStream::kOutput);
  const std::optional<FileId> page =
      file_id_of_path(line.html_path ? *line.html_path : std::string());
  std::vector<DayLog> logs = line.logs;
  // A watch with no log named starts on today's.
  if (line.watch && logs.empty()) logs.push_back(DayLog::of_day(pc_now().day_code));
  for (const DayLog& log : logs) {
    const std::optional<FileId> file = log.path == kStandardInputPath
                                           ? file_id_of_stream(StandardStream::kInput)
                                           : file_id_of_path(log.path);
    if (!file) continue;
    if (output && *output == *file) {
      return "standard output is the log being read (input file is output file); the report "
             "would feed on itself";
    }
    if (page && *page == *file)
      return "option --html names the log being read; the page would replace it";
  }
  if (page && output && *page == *output)
    return "option --html names standard output; the page would replace the report";
  return nullptr;
}

/// Writes `text` as the whole output of the run.
int write_text(const std::string& text) {
  if (write_to_stdout(text) && finish_stdout()) return kExitLogRead;
  std::fputs(kCannotWrite, stderr);
  return kExitFailed;
}

void refuse(std::string_view error) {
  write_error_message(usage_error_text(error));
}

/// Refuses the command line for `why`: a usage error, or for --check the
/// UNKNOWN line that a monitoring system reads.
int refuse_command_line(const std::vector<std::string>& args, std::string_view why) {
  refuse(why);
  if (!asks_for_check(args)) return kExitUsageError;
  const std::string answer = unknown_check_line(why);
  std::fwrite(answer.data(), 1, answer.size(), stdout);
  return kCheckUnknown;
}

/// How a log is named to the operator.
std::string shown_path(const DayLog& log) {
  return log.path == kStandardInputPath ? "standard input" : log.path;
}

/// A run of the scan over the logs of a command line, one after another, into
/// one report.
class LogsRun {
 public:
  LogsRun(const CommandLine& line, ReportBuffer* report)
      : line_(line), report_(report), rule_(line.threshold_seconds) {
    if (line.format == OutputFormat::kCsv) {
      records_ = std::make_unique<CsvWriter>(
          report, line.csv_separator,
          line.summary ? summary_field_names(line.per_unit) : silence_field_names(line.per_unit),
          line.summary);
    } else if (line.format == OutputFormat::kJsonLines) {
      records_ = std::make_unique<JsonLinesWriter>(report);
    }
    if (records_) {
      silence_records_.emplace(records_.get());
    } else if (line.several_logs()) {
      prefix_report_.emplace(report, line.show_gap);
    }
    if (line.html_path && line.several_logs())
      days_page_.emplace(*line.html_path, line.threshold_seconds, line.logs.size());
  }

  /// Reads every log; returns the exit status.
  int run() {
    if (line_.format == OutputFormat::kCsv) static_cast<CsvWriter*>(records_.get())->write_header();
    if (line_.summary && !records_) report_->write(summary_table_heading());
    const DayLog* previous = nullptr;
    for (const DayLog& log : line_.logs) {
      // Each unit is measured within its own log: nothing is carried across
      // midnight for it.
      if (previous == nullptr || !runs_on_into(*previous, log) || line_.per_unit)
        carry_ = MidnightCarry();
      previous = &log;
      read_log(log);
      if (report_->failed()) return kExitFailed;
    }
    if (line_.summary) write_summary("total", nullptr, total_);
    return status_;
  }

  /// Ends the page of several days; false when it could not be written.
  bool finish_days_page() { return days_page_->finish(total_); }
  bool has_days_page() const { return days_page_.has_value(); }

  /// The day's timeline of the last log read, for the page; empty when no
  /// log could be opened.
  const std::optional<DayTimeline>& timeline() const { return timeline_; }
  /// With --per-unit, the lanes of the units of the last log read.
  const std::optional<UnitLanes>& lanes() const { return lanes_; }
  bool read_error() const { return read_error_; }

 private:
  /// Says `note` of `log` on standard error after the program's name, and
  /// the log's where the run names its logs.
  void note(const DayLog& log, const std::string& note) {
    // The report so far goes out first: on one terminal or file, the note
    // comes after the lines it follows.
    report_->flush();
    std::fflush(stdout);
    write_error_message(
        "gap_report: " + (line_.names_logs ? shown_path(log) + ": " : std::string()) + note);
  }

  /// Says `message` of `log` on standard error, naming the log where the run does.
  void say(const DayLog& log, const char* message) {
    if (line_.names_logs) {
      write_error_message("gap_report: " + shown_path(log) + ": " + message);
    } else {
      std::fputs(message, stderr);
    }
  }

  void read_log(const DayLog& log) {
    OpenLog open;
    open.hand_on_before_waiting(report_);
    if (!open.open(log)) {
      if (days_page_) days_page_->add_unread_day(log, nullptr, false);
      write_error_message(open.cannot_open_message(log));
      status_ = kExitFailed;
      carry_ = MidnightCarry();  // nobody knows what happened that day
      return;
    }
    LogReader reader(open.source());
    ScanState state;
    carry_.start_scan(&state);
    std::optional<PerUnitState> units;
    if (line_.per_unit) state.units = &units.emplace();
    const bool complete = scan(log, &reader, &state);
    if (report_->failed()) return;
    if (!complete) {
      report_->drop_unfinished_line();
      say(log, kCannotRead);
      status_ = kExitFailed;
      read_error_ = true;
      carry_ = MidnightCarry();
    } else {
      carry_ = carry_.after_day(state.entry);
    }
  }

  /// Scans one log with the outputs and observers the command line asks for.
  bool scan(const DayLog& log, LogReader* reader, ScanState* state) {
    DaySummary day;
    ScanObserver* observer = start_observers(log, &day, state->units);
    if (silence_records_) silence_records_->set_units(state->units);
    bool complete;
    if (line_.summary) {
      NoSilenceOutput none;
      complete = scan_log(reader, rule_, state, &none, observer);
    } else if (silence_records_ || prefix_report_) {
      DaySilenceOutput* output =
          silence_records_ ? static_cast<DaySilenceOutput*>(&*silence_records_) : &*prefix_report_;
      DayLogOutput day_output(&log, carry_, output);
      complete = scan_log(reader, rule_, state, &day_output, observer);
    } else if (line_.show_gap) {
      GapPrefixReport gap_report(report_);
      complete = scan_log(reader, rule_, state, &gap_report, observer);
    } else {
      TextReport text(report_);
      complete = scan_log(reader, rule_, state, &text, observer);
    }
    if (state->units != nullptr) end_units(log, *state->units, complete);
    if (line_.summary) write_summary("summary", &log, day);
    total_.add(day);
    if (days_page_) add_to_page(log, day, complete);
    return complete;
  }

  /// The observer of a day's scan into `day` and the day's timeline: the
  /// summary's, the timeline's, both, or none, for a scan as fast as ever.
  ScanObserver* start_observers(const DayLog& log, DaySummary* day, const PerUnitState* units) {
    summary_observer_.reset();
    timeline_observer_.reset();
    both_observers_.reset();
    if (line_.summary || days_page_) summary_observer_.emplace(day, &log, carry_);
    if (line_.html_path) timeline_observer_.emplace(&timeline_.emplace(), units);
    if (summary_observer_ && timeline_observer_)
      return &both_observers_.emplace(&*summary_observer_, &*timeline_observer_);
    if (summary_observer_) return &*summary_observer_;
    if (timeline_observer_) return &*timeline_observer_;
    return nullptr;
  }

  void add_to_page(const DayLog& log, const DaySummary& day, bool complete) {
    if (!complete) {
      days_page_->add_unread_day(log, &*timeline_, true);
      return;
    }
    std::optional<SilenceAcrossMidnight> across;
    if (carry_.active()) {
      for (const Silence& silence : timeline_->longest_silences()) {
        if (carry_.runs_into(silence)) {
          across = SilenceAcrossMidnight{carry_.start_ms(), silence.end_ms,
                                         carry_.gap_ms(silence.end_ms), silence.line_number};
        }
      }
    }
    days_page_->add_day(log, *timeline_, day, across ? &*across : nullptr);
  }

  /// With --per-unit, after a log's scan: says that the table of units
  /// overflowed, and, when the whole log was read, tells the units silent to
  /// its end: as records, as rows of the summary, or on standard error. With
  /// --summary, one row per unit comes before the day's.
  void end_units(const DayLog& log, const PerUnitState& units, bool complete) {
    if (units.units().overflowed()) {
      note(log, "more than " + std::to_string(UnitTable::kMaxUnits) +
                    " units in the log; the units after them are measured together as one, " +
                    std::string(UnitTable::kOtherUnitsName) + "\n");
    }
    std::vector<SilenceToEnd> to_end;
    if (complete) to_end = units.silences_to_end(rule_, units.last_stamp_ms());
    if (line_.html_path && !days_page_) lanes_ = unit_lanes_of(units, to_end);
    if (line_.summary) {
      write_unit_rows(log, units, to_end);
      return;
    }
    for (const SilenceToEnd& silence : to_end) {
      const std::string_view name = units.units().name(silence.unit);
      if (records_) {
        SilenceRecord record;
        record.log = &log;
        record.start_ms = silence.start_ms;
        record.end_ms = silence.end_ms;
        record.gap_ms = silence.length_ms();
        record.unit = name;
        record.ongoing = true;
        write_silence_fields(record, records_.get());
        records_->end_record();
      } else {
        note(log, "unit " + std::string(shown_unit_name(name)) + " silent since " +
                      format_stamp(silence.start_ms) + ", " + format_gap(silence.length_ms()) +
                      " to the end of the log\n");
      }
    }
  }

  /// The rows of --summary --per-unit for one log: each unit's figures, in
  /// the order the units first spoke, a silence to the end counted among its
  /// silences and marked.
  void write_unit_rows(const DayLog& log, const PerUnitState& units,
                       const std::vector<SilenceToEnd>& to_end) {
    const std::string date = log.date ? iso_date(*log.date) : "";
    const auto write_row = [&](uint32_t unit) {
      DaySummary summary = units.record(unit).summary;
      if (summary.lines() == 0) return;
      bool ongoing = false;
      for (const SilenceToEnd& silence : to_end) {
        if (silence.unit != unit) continue;
        summary.add_silence(silence.start_ms, silence.end_ms, silence.length_ms());
        ongoing = true;
      }
      const std::string_view name = units.units().name(unit);
      if (!records_) {
        report_->write(summary_table_row(date,
                                         log.label() + " unit " +
                                             std::string(shown_unit_name(name)) +
                                             (ongoing ? " (silent to the end)" : ""),
                                         summary));
        return;
      }
      write_summary_record("unit", log.label(), date, summary, records_.get());
      records_->begin_log_text("unit");
      records_->log_text(name);
      records_->end_log_text();
      records_->bool_field("ongoing", ongoing);
      records_->end_record();
    };
    for (uint32_t unit = 0; unit < units.units().size(); ++unit)
      write_row(unit);
    write_row(UnitTable::kOtherUnits);
  }

  void write_summary(std::string_view type, const DayLog* log, const DaySummary& summary) {
    const std::string date = log != nullptr && log->date ? iso_date(*log->date) : "";
    const std::string day = log != nullptr ? log->label() : "";
    if (!records_) {
      report_->write(summary_table_row(date, log != nullptr ? day : "total", summary));
      return;
    }
    write_summary_record(type, day, date, summary, records_.get());
    if (line_.per_unit) {
      records_->null_field("unit");
      records_->null_field("ongoing");
    }
    records_->end_record();
  }

  const CommandLine& line_;
  ReportBuffer* report_;
  const GapRule rule_;
  std::unique_ptr<RecordWriter> records_;
  std::optional<SilenceRecords> silence_records_;
  std::optional<DayPrefixReport> prefix_report_;
  MidnightCarry carry_;
  DaySummary total_{0};
  std::optional<DayTimeline> timeline_;
  std::optional<UnitLanes> lanes_;
  std::optional<DaysPage> days_page_;
  std::optional<SummaryObserver> summary_observer_;
  std::optional<TimelineObserver> timeline_observer_;
  std::optional<BothObservers> both_observers_;
  bool read_error_ = false;
  int status_ = kExitLogRead;
};

/// Writes the page of --html; false when it could not be written.
bool write_page(const CommandLine& line, const LogsRun& run) {
  const DayLog& log = line.logs.back();
  PageHeading heading;
  heading.log_path = shown_path(log);
  heading.day_code = log.day_code;
  if (log.date) heading.date = iso_date(*log.date);
  heading.threshold_seconds = line.threshold_seconds;
  heading.read_error = run.read_error();
  if (run.lanes()) heading.lanes = &*run.lanes();
  return write_timeline_page_file(*line.html_path, heading, *run.timeline());
}

/// Reads the logs of `line` and writes the report; returns the exit status.
int report_logs(const CommandLine& line) {
  int status;
  std::optional<LogsRun> run;
  {
    RawStdout raw_stdout;
    // CSV ends its rows in CR LF and JSON Lines in LF on every platform.
    ReportBuffer report(write_to_stdout, line.format == OutputFormat::kText ? raw_stdout.line_ends()
                                                                            : LineEnds::kLf);
    status = run.emplace(line, &report).run();
    report.flush();
    if (report.failed() || !finish_stdout()) {
      std::fputs(kCannotWrite, stderr);
      return kExitFailed;
    }
  }
  const bool page_written = run->has_days_page() ? run->finish_days_page()
                            : !run->timeline()   ? true
                                                 : write_page(line, *run);
  if (line.html_path && !page_written) {
    std::fputs(kCannotWritePage, stderr);
    status = kExitFailed;
  }
  return status;
}

}  // namespace

int run_with_arguments(const std::vector<std::string>& args) {
  CommandLine line;
  std::string error;
  const bool slash_help = slash_asks_for_help();
  if (!parse_command_line(args, slash_help, &line, &error)) return refuse_command_line(args, error);
  if (line.action == CommandLine::Action::kHelp) return write_text(help_text(slash_help));
  if (line.action == CommandLine::Action::kVersion)
    return write_text(version_text(kernels::active_kernel_name()));
  // Before anything is read or written: a report or a page that would
  // destroy a log (a watch's too, which would feed on itself for ever). Not
  // even the check's line goes to a standard output that is the log.
  if (const char* refusal = overwrite_refusal(line)) {
    refuse(refusal);
    if (line.check) return kCheckUnknown;
    return kExitUsageError;
  }
  if (line.watch) return run_watch(line);
  if (line.check) return run_check(line);
  return report_logs(line);
}
