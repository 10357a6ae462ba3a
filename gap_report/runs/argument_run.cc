// Copyright 2026 The gap_report authors.

#include "runs/argument_run.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "days/day_log.h"
#include "days/live_clock.h"
#include "days/planned_file.h"
#include "outputs/check_line.h"
#include "outputs/metrics_file.h"
#include "page/timeline_page.h"
#include "platform/platform.h"
#include "runs/check_run.h"
#include "runs/log_messages.h"
#include "runs/logs_run.h"
#include "runs/watch_run.h"
#include "scan/kernels/kernels.h"
#include "scan/report_buffer.h"

namespace {

/// Makes what was written to standard output reach it; false where any of it
/// was lost.
bool finish_stdout() {
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

/// Why the report, the page or the metrics would destroy a file, if they
/// would: standard output is one of the logs, or the page or the metrics would
/// replace a log, the report or each other.
/// A log that cannot be opened is left to its own message.
const char* overwrite_refusal(const CommandLine& line) {
  const std::optional<FileId> output = file_id_of_stream(StandardStream::kOutput);
  const std::optional<FileId> page =
      file_id_of_path(line.html_path ? *line.html_path : std::string());
  const std::optional<FileId> metrics =
      file_id_of_path(line.metrics_path ? *line.metrics_path : std::string());
  std::vector<DayLog> logs = line.logs;
  // A watch with no log named starts on today's.
  if (line.watch && logs.empty()) logs.push_back(DayLog::of_day(pc_now().day_code));
  for (const DayLog& log : logs) {
    const std::optional<FileId> file = log.path == kStandardInputPath
                                           ? file_id_of_stream(StandardStream::kInput)
                                           : file_id_of_path(log.path);
    if (!file) continue;
    if (output && *output == *file) return kFeedsOnItself;
    if (page && *page == *file)
      return "option --html names the log being read; the page would replace it";
    if (metrics && *metrics == *file)
      return "option --metrics names the log being read; the metrics would replace it";
  }
  if (metrics && output && *metrics == *output)
    return "option --metrics names standard output; the metrics would replace the report";
  if (metrics && page && *metrics == *page)
    return "options --html and --metrics name the same file; each would replace the other";
  if (page && output && *page == *output)
    return "option --html names standard output; the page would replace the report";
  return nullptr;
}

/// Writes `text` as the whole output of the run.
int write_text(const std::string& text) {
  if (write_to_stdout(text) && finish_stdout()) return kExitOk;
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

/// Writes the page of --html; false when it could not be written.
bool write_page(const CommandLine& line, const LogsRun& run) {
  const DayLog& log = line.logs.back();
  PageHeading heading;
  heading.log_path = log.shown_path();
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
  if (line.metrics_path &&
      !write_metrics_file(*line.metrics_path, run->metrics(), line.threshold_seconds)) {
    std::fputs(kCannotWriteMetrics, stderr);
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
  // With --check, as a monitoring plugin does: status 3, so that a
  // mistyped service definition never shows as OK.
  const auto answered = [&args](int status) {
    return asks_for_check(args) ? kCheckUnknown : status;
  };
  if (line.action == CommandLine::Action::kHelp) return answered(write_text(help_text(slash_help)));
  if (line.action == CommandLine::Action::kVersion)
    return answered(write_text(version_text(kernels::active_kernel_name())));
  // Before anything is read or written: a report or a page that would
  // destroy a log (a watch's too, which would feed on itself for ever). Not
  // even the check's line goes to a standard output that is the log.
  if (const char* refusal = overwrite_refusal(line)) {
    refuse(refusal);
    if (line.check) return kCheckUnknown;
    return kExitUsageError;
  }
  if (line.planned_path) {
    line.planned = read_planned_file(*line.planned_path, &error);
    if (!line.planned) {
      write_error_message("gap_report: " + error + "\n");
      if (line.check) {
        const std::string answer = unknown_check_line(error);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        return kCheckUnknown;
      }
      return kExitUsageError;
    }
  }
  if (line.watch) return run_watch(line);
  if (line.check) return run_check(line);
  return report_logs(line);
}
