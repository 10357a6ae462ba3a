// Copyright 2026 The gap_report authors.

#include "argument_run.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "command_line.h"
#include "gap_report.h"
#include "log_format.h"
#include "platform.h"
#include "stream_source.h"

namespace {

constexpr char kCannotOpen[] = "Can not open the file !!\n";
constexpr char kCannotRead[] = "Can not read the file !!\n";
constexpr char kCannotWrite[] = "Can not write the report !!\n";

/// Standard output, which remembers whether a write has failed.
class ReportOutput {
 public:
  void write(std::string_view text) {
    if (failed_) return;
    failed_ = std::fwrite(text.data(), 1, text.size(), stdout) != text.size();
  }
  /// Flushes it; false if anything written was lost.
  bool finish() {
    failed_ |= std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

/// Writes `text` as the whole output of the run.
int write_text(const std::string& text) {
  ReportOutput out;
  out.write(text);
  if (out.finish()) return kExitLogRead;
  std::fputs(kCannotWrite, stderr);
  return kExitFailed;
}

}  // namespace

int run_with_arguments(const std::vector<std::string>& args) {
  CommandLine line;
  std::string error;
  const bool slash_help = slash_asks_for_help();
  if (!parse_command_line(args, slash_help, &line, &error)) {
    std::fputs(usage_error_text(error).c_str(), stderr);
    return kExitUsageError;
  }
  if (line.action == CommandLine::Action::kHelp) return write_text(help_text(slash_help));
  if (line.action == CommandLine::Action::kVersion) return write_text(version_text());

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

  LogReader log(source);
  ReportOutput out;
  bool complete;
  {
    ReportBuffer report([&out](std::string_view text) { out.write(text); });
    ScanOptions options;
    options.show_gap = line.show_gap;
    complete = scan_log(&log, line.threshold_seconds, &report, options);
  }
  if (!out.finish()) {
    std::fputs(kCannotWrite, stderr);
    return kExitFailed;
  }
  if (!complete) {
    std::fputs(kCannotRead, stderr);
    return kExitFailed;
  }
  return kExitLogRead;
}
