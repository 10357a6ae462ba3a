// Copyright 2026 The gap_report authors.

#include "runs/check_run.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "days/calendar.h"
#include "days/live_clock.h"
#include "days/midnight_carry.h"
#include "days/planned_schedule.h"
#include "outputs/check_line.h"
#include "platform/deadline.h"
#include "runs/day_scan.h"
#include "runs/log_input.h"
#include "runs/log_messages.h"
#include "scan/gap_rule.h"
#include "scan/log_reader.h"
#include "scan/milliseconds.h"
#include "scan/planned_time.h"
#include "scan/scan_observer.h"

namespace {

/// Every silence between the log's lines, whatever its length, measured as
/// the report's rule measures it (not before the first line, after a
/// midnight stamp or before a start event): the longest, and how many alert
/// in the warning range. With planned time, by their unplanned parts: one
/// wholly planned is none.
class SilenceMeter final : public ScanObserver {
 public:
  explicit SilenceMeter(const CheckRange& warning) : warning_(warning) {}

  /// The day's planned time (--planned); null for none.
  void measure_planned(const PlannedTime* planned) { planned_ = planned; }

  void line_seen(int32_t stamp_ms, bool, const LogEntry& entry) override {
    const int32_t previous_ms = previous_ms_;
    previous_ms_ = stamp_ms;
    if (previous_ms == 0 || GapRule::is_start_event(entry)) return;
    const int32_t gap_ms = GapRule::gap_ms(previous_ms, stamp_ms);
    if (gap_ms <= 0) return;
    const int64_t planned_ms = planned_ != nullptr ? planned_->planned_ms_within(
                                                         previous_ms, int64_t{previous_ms} + gap_ms)
                                                   : 0;
    const int64_t unplanned_ms = gap_ms - planned_ms;
    if (unplanned_ms <= 0) return;
    if (warning_.alerts(unplanned_ms)) ++alerting_;
    if (!longest_ || unplanned_ms > longest_->unplanned_ms())
      longest_ = CheckSilence{gap_ms, previous_ms, stamp_ms, planned_ms};
  }

  const std::optional<CheckSilence>& longest() const { return longest_; }
  uint64_t alerting() const { return alerting_; }

 private:
  CheckRange warning_;
  const PlannedTime* planned_ = nullptr;
  int32_t previous_ms_ = 0;
  std::optional<CheckSilence> longest_;
  uint64_t alerting_ = 0;
};

/// The calendar day before `day`; none before the calendar's first.
std::optional<CalendarDay> day_before(const CalendarDay& day) {
  CalendarDay before = day;
  if (--before.day > 0) return before;
  if (--before.month == 0) {
    before.month = 12;
    if (--before.year < 2000) return std::nullopt;
  }
  before.day = days_in_month(before.year, before.month);
  return before;
}

/// The log of the day before `log`'s: that day's log, or for a --log file
/// named by its day, the file of the day before where a day's would be
/// (EQP_LOGyymmdd.log beside it, in a folder Log[yymmdd] beside its own).
/// None for a log without a date.
std::optional<DayLog> log_of_day_before(const DayLog& log) {
  if (!log.date || log.path == kStandardInputPath) return std::nullopt;
  const std::optional<CalendarDay> before = day_before(*log.date);
  if (!before) return std::nullopt;
  const std::string code = day_code_of(*before);
  if (log.path == build_log_path(log.day_code)) return DayLog::of_day(code);
  // The name ends in the day and ".log".
  std::string path = log.path;
  const size_t name_day = path.size() - 10;
  path.replace(name_day, 6, code);
  const std::string folder = "Log[" + log.day_code + "]";
  const size_t name = path.find_last_of("/\\");
  if (name != std::string::npos && name >= folder.size() &&
      path.compare(name - folder.size(), folder.size(), folder) == 0)
    path.replace(name - folder.size() + 4, 6, code);
  return DayLog::of_file(path);
}

/// The day before's last stamp that held a time, as the days' rule carries it
/// across midnight; none where that log is not there, cannot be read or
/// held no time.
std::optional<int32_t> last_stamp_of_day_before(const CommandLine& line, const DayLog& log) {
  const std::optional<DayLog> before = log_of_day_before(log);
  OpenLog input;
  if (!before || !input.open(*before)) return std::nullopt;
  LogReader reader(input.source());
  RunOutputs no_report(line, nullptr);
  DayScan day(line, *before, MidnightCarry(), &no_report);
  if (!day.scan(&reader)) return std::nullopt;
  const MidnightCarry carry = MidnightCarry().after_day(day.state().entry);
  if (carry.active()) return carry.start_ms();
  // A last stamp of midnight, from which the report measures no line, is
  // still a time known.
  if (day.summary().has_stamps()) return day.summary().last_ms();
  return std::nullopt;
}

/// The silence from the last time known until `now`: the log's last stamp;
/// else the day before's; else the start of the day. Its day counts when the
/// log's day is a date, else the log is taken as today's. With the day's
/// `planned` time, its part in it and the planned period `now` is in.
OngoingSilence silence_until_now(const CommandLine& line, const DayLog& log,
                                 const DaySummary& summary, const Now& now,
                                 const DayPlannedTime* planned) {
  OngoingSilence silence;
  if (summary.has_stamps()) {
    silence.since_ms = summary.last_ms();
  } else if (const std::optional<int32_t> before = last_stamp_of_day_before(line, log)) {
    silence.since_ms = *before;
    silence.days_before = 1;
  }
  const std::optional<int32_t> log_day = day_number_of(log.day_code);
  const std::optional<int32_t> today = day_number_of(now.day_code);
  const int64_t days_since =
      (log_day && today ? int64_t{*today} - *log_day : 0) + silence.days_before;
  silence.ms = days_since * kMsPerDay + now.ms_of_day - silence.since_ms;
  if (planned == nullptr) return silence;
  // In the stamps of the log's day.
  const int64_t start_ms = silence.since_ms - int64_t{silence.days_before} * kMsPerDay;
  const int64_t now_ms = start_ms + silence.ms;
  silence.planned_ms = planned->planned_ms_within(start_ms, now_ms);
  if (const PlannedPeriod* period = planned->period_at(now_ms))
    silence.period_label = period->label;
  return silence;
}

/// Writes the check's answer; its status, or UNKNOWN when it could not be written.
int answer(const std::string& text, int status) {
  cancel_deadline();
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fputs(kCannotWrite, stderr);
    return kCheckUnknown;
  }
  return status;
}

}  // namespace

int run_check(const CommandLine& line) {
  const DayLog& log = line.logs.front();
  const std::string path = log.shown_path();
  const auto unknown = [&path](const char* message) {
    return answer(unknown_check_line(path + ": " + std::string(message_line(message))),
                  kCheckUnknown);
  };
  if (line.timeout_seconds) {
    const double ms = static_cast<double>(*line.timeout_seconds) * kMsPerSecond;
    set_deadline(ms < 1e15 ? static_cast<int64_t>(ms) : int64_t{1} << 50,
                 unknown_check_line(path + ": no answer within the timeout of " +
                                    plain_decimal(*line.timeout_seconds) + "s"),
                 kCheckUnknown);
  }
  // The meter measures every silence itself: the scan reports none.
  CommandLine scan_line = line;
  scan_line.threshold_seconds = std::numeric_limits<float>::max();
  OpenLog input;
  if (!input.open(log)) return unknown(kCannotOpen);
  CheckFigures figures;
  {
    LogReader reader(input.source());
    RunOutputs no_report(scan_line, nullptr);
    SilenceMeter meter(*line.warning);
    DayScan day(scan_line, log, MidnightCarry(), &no_report, &meter);
    meter.measure_planned(day.planned_time());
    if (!day.scan(&reader)) return unknown(kCannotRead);
    figures.longest = meter.longest();
    figures.alerting_silences = meter.alerting();
    figures.lines = day.summary().lines();
    const Now now = pc_now();
    if (line.until_now || (!log.day_code.empty() && log.day_code == now.day_code))
      figures.ongoing = silence_until_now(scan_line, log, day.summary(), now, day.planned_time());
  }
  const CheckLimits limits{*line.warning, line.critical};
  return answer(check_line(figures, limits), check_status(figures, limits));
}
