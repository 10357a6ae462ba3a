// Copyright 2026 The gap_report authors.

#include "runs/check_run.h"

#include <cstdio>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "days/live_clock.h"
#include "outputs/check_line.h"
#include "runs/day_scan.h"
#include "runs/log_input.h"
#include "runs/log_messages.h"
#include "scan/log_reader.h"
#include "scan/milliseconds.h"

namespace {

/// The silence from the last line until now, on the PC's clock: its day
/// counts when the log's day is a date, else the log is taken as today's.
std::optional<int64_t> silence_until_now(const DaySummary& summary, const std::string& day_code) {
  // A last stamp of 00:00:00'000 counts as no line, as in the report.
  if (!summary.has_stamps() || summary.last_ms() == 0) return std::nullopt;
  const Now now = pc_now();
  const std::optional<int32_t> log_day = day_number_of(day_code);
  const std::optional<int32_t> today = day_number_of(now.day_code);
  const int64_t days_since = log_day && today ? int64_t{*today} - *log_day : 0;
  return days_since * kMsPerDay + now.ms_of_day - summary.last_ms();
}

}  // namespace

int run_check(const CommandLine& line) {
  const DayLog& log = line.logs.front();
  const std::string path = log.shown_path();
  const std::string& day_code = log.day_code;
  const auto unknown = [&path](const char* message) {
    const std::string text = unknown_check_line(path + ": " + std::string(message_line(message)));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kCheckUnknown;
  };
  OpenLog input;
  if (!input.open(log)) return unknown(kCannotOpen);
  CheckFigures figures;
  {
    LogReader reader(input.source());
    RunOutputs no_report(line, nullptr);
    DayScan day(line, log, MidnightCarry(), &no_report);
    if (!day.scan(&reader)) return unknown(kCannotRead);
    figures.summary = day.summary();
  }
  if (line.until_now || (!day_code.empty() && day_code == pc_now().day_code))
    figures.ongoing_ms = silence_until_now(figures.summary, day_code);
  const CheckLimits limits{line.threshold_seconds, line.critical_seconds};
  const std::string text = check_line(figures, limits);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs(kCannotWrite, stderr);
    return kCheckUnknown;
  }
  return check_status(figures, limits);
}
