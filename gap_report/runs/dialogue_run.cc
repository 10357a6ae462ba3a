// Copyright 2026 The gap_report authors.

#include "runs/dialogue_run.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/dialogue.h"
#include "cli/messages.h"
#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "platform/platform.h"
#include "runs/day_scan.h"
#include "scan/log_reader.h"
#include "scan/report_buffer.h"

int run_dialogue() {
  StdioConsole console;
  std::optional<std::string> day_code = ask_day_code(&console);
  std::optional<float> threshold_seconds;
  if (day_code) threshold_seconds = ask_threshold(&console);
  LogFile file;  // open until the end of the run
  bool report_written = true;
  if (console.failed()) {
    // Nothing more can reach the operator.
  } else if (!threshold_seconds) {
    // The answers ended on a refused one: there is nothing to look for.
    console.write("\n");
  } else if (!file.open(build_log_path(*day_code), LogFile::PathBytes::kSystem)) {
    console.write(kCannotOpen);
  } else if (file.id() && file.id() == file_id_of_stream(StandardStream::kOutput)) {
    // Standard output is the log: the report would read itself for ever.
    report_written = false;
  } else {
    LogReader reader(&file);
    console.flush();
    bool complete;
    {
      RawStdout raw_stdout;
      ReportBuffer report(
          [](std::string_view text) {
            return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
          },
          raw_stdout.line_ends());
      // The answers as the command line of one day's plain report.
      CommandLine line;
      line.threshold_seconds = *threshold_seconds;
      const DayLog log = DayLog::of_day(*day_code);
      RunOutputs outputs(line, &report);
      complete = DayScan(line, log, MidnightCarry(), &outputs).scan(&reader);
      if (!complete) report.drop_unfinished_line();
      report.flush();
      console.flush();  // the report's last bytes, while they go out as they are
      report_written = !report.failed() && !console.failed();
    }
    if (!complete && report_written) std::fputs(kCannotRead, stderr);
  }
  console.flush();
  if (!report_written || console.failed()) {
    std::fputs(kCannotWrite, stderr);  // where this fails too, nobody can be told
    return 0;
  }
  pause_console();
  return 0;
}
