// Copyright 2026 The gap_report authors.

#include "argument_run.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "command_line.h"
#include "day_timeline.h"
#include "dialogue.h"
#include "gap_report.h"
#include "kernels.h"
#include "log_reader.h"
#include "messages.h"
#include "platform.h"
#include "report_buffer.h"
#include "stream_source.h"
#include "timeline_page.h"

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
/// output is the log, or the page would replace the log or the report.
/// `log` is the log's file, where it has one.
const char* overwrite_refusal(const CommandLine& line, const std::optional<FileId>& log) {
  const std::optional<FileId> output = file_id_of_stream(StandardStream::kOutput);
  if (log && output == log) {
    return "standard output is the log being read (input file is output file); the report "
           "would feed on itself";
  }
  if (!line.html_path) return nullptr;
  const std::optional<FileId> page = file_id_of_path(*line.html_path);
  if (page && page == log)
    return "option --html names the log being read; the page would replace it";
  if (page && page == output) {
    return "option --html names standard output; the page would replace the report";
  }
  return nullptr;
}

/// Writes `text` as the whole output of the run.
int write_text(const std::string& text) {
  if (write_to_stdout(text) && finish_stdout()) return kExitLogRead;
  std::fputs(kCannotWrite, stderr);
  return kExitFailed;
}

}  // namespace

int run_with_arguments(const std::vector<std::string>& args) {
  CommandLine line;
  std::string error;
  const bool slash_help = slash_asks_for_help();
  if (!parse_command_line(args, slash_help, &line, &error)) {
    write_error_message(usage_error_text(error));
    return kExitUsageError;
  }
  if (line.action == CommandLine::Action::kHelp) return write_text(help_text(slash_help));
  if (line.action == CommandLine::Action::kVersion)
    return write_text(version_text(kernels::active_kernel_name()));

  // The log: the day's file, another file, or standard input read as a stream.
  LogFile file;
  StandardInput standard_input;
  TempFileSpool spool;
  StreamSource stream(&standard_input, &spool);
  LogSource* source = &file;
  if (line.log_path && *line.log_path == kStandardInputPath) {
    source = &stream;
  } else if (!file.open(line.log_path ? *line.log_path : build_log_path(line.day_code))) {
    std::fputs(kCannotOpen, stderr);
    return kExitFailed;
  }
  if (const char* refusal = overwrite_refusal(
          line, source == &file ? file.id() : file_id_of_stream(StandardStream::kInput))) {
    write_error_message(usage_error_text(refusal));
    return kExitUsageError;
  }

  LogReader log(source);
  ScanOptions options;
  options.show_gap = line.show_gap;
  // Without --html the scan tells nothing and runs as fast as ever.
  std::optional<DayTimeline> timeline;
  bool complete;
  bool report_written;
  {
    RawStdout raw_stdout;
    ReportBuffer report(write_to_stdout, raw_stdout.line_ends());
    if (line.html_path) {
      timeline.emplace();
      complete = scan_log(&log, line.threshold_seconds, &report, options, &*timeline);
    } else {
      complete = scan_log(&log, line.threshold_seconds, &report, options);
    }
    if (!complete) report.drop_unfinished_line();
    report.flush();
    report_written = !report.failed() && finish_stdout();
  }
  if (!report_written) {
    std::fputs(kCannotWrite, stderr);
    return kExitFailed;
  }
  int status = kExitLogRead;
  if (!complete) {
    std::fputs(kCannotRead, stderr);
    status = kExitFailed;
  }
  if (timeline) {
    PageHeading heading;
    heading.log_path = !line.log_path                         ? build_log_path(line.day_code)
                       : *line.log_path == kStandardInputPath ? "standard input"
                                                              : *line.log_path;
    heading.day_code = line.day_code;
    heading.threshold_seconds = line.threshold_seconds;
    heading.read_error = !complete;
    if (!write_timeline_page_file(*line.html_path, heading, *timeline)) {
      std::fputs(kCannotWritePage, stderr);
      status = kExitFailed;
    }
  }
  return status;
}
