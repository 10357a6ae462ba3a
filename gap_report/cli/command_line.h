// Copyright 2026 The gap_report authors.
//
// The tool started from a script: the day, the threshold and the options on
// the command line instead of the dialogue's answers.
//
//   gap_report [OPTIONS] DAY... THRESHOLD
//   gap_report [OPTIONS] --from DAY --to DAY THRESHOLD
//   gap_report [OPTIONS] --log FILE [--log FILE]... THRESHOLD
//   gap_report --watch [OPTIONS] [DAY | --log FILE] THRESHOLD
//   gap_report --check [OPTIONS] DAY|--log FILE THRESHOLD
//   gap_report --check [OPTIONS] -w RANGE [-c RANGE] DAY|--log FILE

#ifndef GAP_REPORT_CLI_COMMAND_LINE_H_
#define GAP_REPORT_CLI_COMMAND_LINE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/help_text.h"  // what --help and --version, the actions of a line, write
#include "days/day_log.h"
#include "days/planned_schedule.h"
#include "outputs/check_range.h"

/// The exit statuses of a run started with arguments.
enum ExitStatus {
  kExitOk = 0,      ///< the logs were read whole (whether or not a line was reported), or --help
  kExitFailed = 1,  ///< the log could not be opened or read, the report or page not written
  kExitUsageError = 2,  ///< the command line was refused
};

/// How the silences, or the summaries, are written (--format).
enum class OutputFormat { kText, kCsv, kJsonLines };

/// What a command line asks for.
struct CommandLine {
  enum class Action { kReport, kHelp, kVersion };
  Action action = Action::kReport;
  /// The logs to read, in the order given: the days named, every day from
  /// --from to --to, or the files of --log ("-" for standard input).
  std::vector<DayLog> logs;
  float threshold_seconds = 0;
  /// --gap: the length of the silence before each reported line is written
  /// in front of it.
  bool show_gap = false;
  /// --per-unit: each unit (a line's first word after the time) is measured
  /// from its own line before.
  bool per_unit = false;
  /// --html FILE: the timeline page of the log is written into FILE too.
  std::optional<std::string> html_path;
  /// --metrics FILE: the figures are written into FILE for Prometheus'
  /// textfile collector too (day_metrics.h).
  std::optional<std::string> metrics_path;
  /// --planned FILE: the file of the planned quiet periods, whose time a
  /// silence must exceed THRESHOLD outside of to be reported.
  std::optional<std::string> planned_path;
  /// Its schedule, read once the command line is (read_planned_file()).
  std::shared_ptr<const PlannedSchedule> planned;
  /// --summary: one row a day and one for all of them, instead of the silences.
  bool summary = false;
  /// --by hour: --summary's rows of each day's hours too.
  bool by_hour = false;
  /// --shifts LIST: the shifts' starts, in ms from midnight, in order; the
  /// summary's rows by shift. Empty without it.
  std::vector<int32_t> shift_starts;
  /// Whether --summary writes what the silences cost (availability and the
  /// rest): with --planned, --by or --shifts.
  bool summary_costs() const {
    return planned_path.has_value() || by_hour || !shift_starts.empty();
  }
  OutputFormat format = OutputFormat::kText;
  /// --csv-separator: what parts the fields of --format csv.
  char csv_separator = ',';

  /// The messages name the log they are about: in every run but one of a
  /// single DAY or --log without the options of several days, --summary and
  /// --format, whose bytes stay what they were.
  bool names_logs = false;

  /// More than one log is read: each reported line is told by its log.
  bool several_logs() const { return logs.size() > 1; }
  /// --watch: the log is followed as the equipment writes it (watch_run.h);
  /// with no DAY and no --log, today's log and the days after it.
  bool watch = false;
  /// --on-silence CMD: with --watch, CMD runs once per silence.
  std::optional<std::string> on_silence;
  /// --on-silence-timeout SECONDS: the command is ended once it has run that long.
  std::optional<float> on_silence_timeout_seconds;
  /// --check: one line and status for a monitoring system (check_output.h).
  bool check = false;
  /// -w/--warning RANGE: with --check, the range whose alert is WARNING, in
  /// place of THRESHOLD; once the line is read, THRESHOLD's range where none
  /// was given.
  std::optional<CheckRange> warning;
  /// -c/--critical RANGE: with --check, the range whose alert is CRITICAL.
  std::optional<CheckRange> critical;
  /// -t/--timeout SECONDS: with --check, UNKNOWN once SECONDS have passed.
  std::optional<float> timeout_seconds;
  /// --until-now: with --check, the silence from the last line until now
  /// counts, whatever the log's day.
  bool until_now = false;
};

/// How many days --from/--to may span unless --days-limit says otherwise.
inline constexpr uint32_t kDefaultDaysLimit = 366;

/// Whether the arguments ask for --check, whose refusals answer as a check does.
bool asks_for_check(const std::vector<std::string>& args);

/// Reads the arguments that follow the program's name. `slash_help` makes
/// "/?" ask for the help, as on Windows. Returns false with a one-line message
/// (no line feed) in `*error` that names the refused argument and says what is
/// allowed.
bool parse_command_line(const std::vector<std::string>& args, bool slash_help, CommandLine* line,
                        std::string* error);

/// What a refused command line writes on standard error: the program's name,
/// `error` and where to find the help, on one line.
std::string usage_error_text(std::string_view error);

#endif  // GAP_REPORT_CLI_COMMAND_LINE_H_
