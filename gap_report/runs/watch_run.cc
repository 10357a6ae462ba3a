// Copyright 2026 The gap_report authors.

#include "runs/watch_run.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "days/day_log.h"
#include "days/live_clock.h"
#include "days/midnight_carry.h"
#include "outputs/day_metrics.h"
#include "outputs/metrics_file.h"
#include "outputs/number_text.h"
#include "outputs/planned_part.h"
#include "platform/followed_source.h"
#include "platform/live_platform.h"
#include "platform/platform.h"
#include "runs/day_scan.h"
#include "runs/log_messages.h"
#include "runs/silence_command.h"
#include "runs/silence_end.h"
#include "runs/unit_notices.h"
#include "runs/watch_rule.h"
#include "runs/watched_log.h"
#include "scan/day_summary.h"
#include "scan/gap_rule.h"
#include "scan/log_reader.h"
#include "scan/milliseconds.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"

namespace {

/// The longest wait between two looks at the log.
constexpr int kPollMs = 250;

/// The watch's view of its log between two lines: it tells of a silence
/// once it lasts longer than the threshold, runs --on-silence, and looks
/// for what ends the log.
class Watcher : public FollowListener {
 public:
  Watcher(const CommandLine& line, ReportBuffer* report, SilenceCommand* command)
      : rule_(line.threshold_seconds, line.planned),
        tells_planned_(line.planned != nullptr),
        report_(report),
        command_(command) {
    if (line.metrics_path) metrics_.emplace(*line.metrics_path, line.threshold_seconds);
  }

  /// A new scan of `log` begins, keeping `day`; its first line is measured
  /// from the day before where `carried` is active.
  void begin(const WatchedLog& log, FollowedFile* file, const DaySummary* day,
             const MidnightCarry& carried, const PerUnitState* units) {
    log_ = log;
    rule_.set_day(log.date);
    // A silence told of runs on into the next day's log, from the day before.
    if (told_since_ && carried.active() && carried.start_ms() == *told_since_) {
      told_since_carried_ = true;
      silence_end_.await_end();
    } else {
      told_since_.reset();
    }
    file_ = file;
    day_ = day;
    carried_ = carried;
    units_ = units;
    if (units != nullptr) unit_notices_.begin();
    if (!carried.active()) restart_silence();
  }

  /// The scan of the log has ended: until the next begins, the silence runs
  /// on from its last line while the log is awaited.
  void end() {
    since_after_end_ = silent_since();
    day_ = nullptr;
    units_ = nullptr;
  }

  /// While the log is missing: a silence goes on, and is told of.
  void look_while_missing() {
    command_->look();
    const int64_t silent_ms = monotonic_ms() - last_arrival_ms_;
    if (!noticed_ && is_above(silent_ms)) notice(silent_ms, " (the log is missing)");
  }

  /// The silence measured from now on, and told again once it is long.
  void restart_silence() {
    last_arrival_ms_ = monotonic_ms();
    noticed_ = false;
  }

  /// The log was there when the watch began: once it has been read as it
  /// stands, its last line is as old as the PC's time of day says, when it
  /// is today's.
  void date_by_the_clock_first() { dating_by_the_clock_ = true; }

  void date_last_line_by_the_clock() {
    dating_by_the_clock_ = false;
    const Now now = pc_now();
    if (!day_->has_stamps() || log_.day_code != now.day_code) return;
    const int64_t age_ms = int64_t{now.ms_of_day} - day_->last_ms();
    if (age_ms > 0) last_arrival_ms_ = monotonic_ms() - age_ms;
  }

  FollowEnd idle() override {
    // Only a line with a time ends a silence: one without hides none.
    if (silence_end_.take_timed_line()) restart_silence();
    if (dating_by_the_clock_) date_last_line_by_the_clock();
    if (!hand_on_report()) return FollowEnd::kStopped;
    say_silence_over();
    const int64_t now_ms = monotonic_ms();
    const int64_t silent_ms = now_ms - last_arrival_ms_;
    if (!noticed_ && is_above(silent_ms)) notice(silent_ms, "");
    if (units_ != nullptr && day_->has_stamps()) unit_notices_.look(*units_, silent_ms, rule_);
    if (metrics_) update_metrics(DayMetrics::of(log_, *day_), noticed_ ? silent_ms : 0);
    command_->look();
    if (ending_requested()) return FollowEnd::kStopped;
    // A log deleted or renamed away is let go: on Windows its name stays
    // taken for as long as a handle is open on it.
    const std::optional<FileId> named = regular_file_id(log_.path);
    if (!named) return FollowEnd::kRemoved;
    if (!(*named == file_->identity())) return FollowEnd::kReplaced;
    if (log_.follows_days && next_day_log()) return FollowEnd::kNextDay;
    // Wake for the notice when it falls due before the next look (one that
    // cannot be given, before the first line, waits for the next look).
    const int64_t due_length_ms = silence_due_ms();
    int wait = kPollMs;
    if (!noticed_ && due_length_ms != WatchRule::kNever && due_length_ms > silent_ms)
      wait = static_cast<int>(std::min<int64_t>(due_length_ms - silent_ms, kPollMs));
    wait_ms(wait);
    return FollowEnd::kNone;
  }

  /// Once the line that ends the silence told of has come: its length by
  /// the stamps, as the report measures it, and the two stamps.
  void say_silence_over() {
    if (!told_since_) return;
    const std::optional<int32_t> end = silence_end_.take_end();
    if (!end) return;
    const int64_t gap_ms =
        told_since_carried_ ? carried_.gap_ms(*end) : GapRule::gap_ms(*told_since_, *end);
    const int64_t start_ms =
        told_since_carried_ ? *told_since_ - carried_.days() * kMsPerDay : *told_since_;
    say(nullptr, "the silence is over: " + format_gap(gap_ms) + ", " + format_stamp(*told_since_) +
                     " to " + format_stamp(*end) +
                     planned_part_text(rule_.planned_ms(start_ms, gap_ms)));
    told_since_.reset();
  }

  /// What the day's scan shows each line to, for the end of a silence.
  ScanObserver* silence_end() { return &silence_end_; }

  /// The report so far reaches standard output; false, for good, once any of
  /// it could not be written.
  bool hand_on_report() {
    report_->flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) write_failed_ = true;
    return !write_failed_ && !report_->failed();
  }

  /// With --metrics: the file rewritten when it is due, with `day`'s figures
  /// and the silence going on, `ongoing_ms`.
  void update_metrics(DayMetrics day, int64_t ongoing_ms) {
    if (!metrics_) return;
    const int64_t now_ms = monotonic_ms();
    if (day.has_figures) day.ongoing_ms = ongoing_ms;
    if (!metrics_->due(day, now_ms)) return;
    if (day.has_figures && units_ != nullptr) {
      day.per_unit = true;
      day.units = unit_series_of(*units_);
    }
    if (!metrics_->write(day, now_ms))
      say(nullptr, metrics_->path() + ": the metrics could not be written; trying again");
  }

  /// The log of the day after this one when it is there, with the day.
  std::optional<WatchedLog> next_day_log() const { return log_.next_day(); }

 private:
  /// Where a silence runs from: a stamp in its own day, and the same in the
  /// stamps of the day watched (below 0 for the day before's).
  struct Since {
    int32_t stamp_ms;
    int64_t day_ms;
  };
  /// The stamp the silence runs from: the log's last, or the day before's.
  std::optional<Since> silent_since() const {
    if (day_ == nullptr) return since_after_end_;
    if (day_->has_stamps()) return Since{day_->last_ms(), day_->last_ms()};
    if (carried_.active())
      return Since{carried_.start_ms(), carried_.start_ms() - carried_.days() * kMsPerDay};
    return std::nullopt;
  }

  /// Whether the silence so far, `silent_ms`, is above the threshold: its
  /// unplanned part, with --planned.
  bool is_above(int64_t silent_ms) const {
    const std::optional<Since> since = silent_since();
    return since ? rule_.is_above(since->day_ms, silent_ms) : rule_.plain().is_above(silent_ms);
  }
  /// How long the silence lasts once it is; WatchRule::kNever for never.
  int64_t silence_due_ms() {
    const std::optional<Since> since = silent_since();
    return since ? rule_.due_ms(since->day_ms) : rule_.plain().largest_quiet_ms() + 1;
  }

  /// Tells of the silence, `why` after its length, and runs --on-silence.
  void notice(int64_t silent_ms, const char* why) {
    const std::optional<Since> since = silent_since();
    if (!since) return;  // no line yet: nothing to be silent since
    noticed_ = true;
    // Lines without a time came, but no line has ended the silence told of.
    if (told_since_ == since->stamp_ms) return;
    told_since_ = since->stamp_ms;
    told_since_carried_ = day_ != nullptr && !day_->has_stamps();
    silence_end_.await_end();
    const std::string since_text = format_stamp(since->stamp_ms);
    const int64_t planned_ms = rule_.planned_ms(since->day_ms, silent_ms);
    say(nullptr, "silent since " + since_text + ", " + format_gap(silent_ms) + " so far" +
                     planned_part_text(planned_ms) + why);
    std::vector<std::pair<std::string, std::string>> values = {
        {"GAP_REPORT_LOG", log_.path},
        {"GAP_REPORT_DAY", log_.day_code},
        {"GAP_REPORT_SINCE", since_text},
        {"GAP_REPORT_SILENT_MS", std::to_string(silent_ms)}};
    if (tells_planned_) values.emplace_back("GAP_REPORT_PLANNED_MS", std::to_string(planned_ms));
    command_->run(values);
  }

  WatchRule rule_;
  /// --planned: --on-silence's command gets the planned part too.
  const bool tells_planned_;
  ReportBuffer* report_;
  bool write_failed_ = false;
  WatchedLog log_;
  FollowedFile* file_ = nullptr;
  const DaySummary* day_ = nullptr;  ///< Null between two scans.
  /// Between two scans, the stamp the silence runs from.
  std::optional<Since> since_after_end_;
  MidnightCarry carried_;
  int64_t last_arrival_ms_ = 0;  ///< When the last line came, by monotonic_ms().
  bool noticed_ = false;         ///< The silence since then has been told of.
  /// The stamp the silence told of runs from, until a line with a time ends
  /// it; in the day before where `told_since_carried_`.
  std::optional<int32_t> told_since_;
  bool told_since_carried_ = false;
  SilenceEnd silence_end_;
  SilenceCommand* command_;
  bool dating_by_the_clock_ = false;
  const PerUnitState* units_ = nullptr;
  UnitNotices unit_notices_;
  std::optional<LiveMetrics> metrics_;
};

/// The watch, from one log to the next: each followed until it ends, is
/// replaced, or the next day's log comes.
class WatchRun {
 public:
  WatchRun(const CommandLine& line, SilenceCommand* command)
      : line_(line),
        log_(WatchedLog::first_of(line)),
        report_([this](std::string_view text) { return write_report(text); },
                raw_stdout_.line_ends()),
        outputs_(line, &report_),
        watcher_(line, &report_, command),
        output_id_(file_id_of_stream(StandardStream::kOutput)) {}

  /// Watches until a signal ends the watch or a log cannot be read; returns
  /// the exit status.
  int run() {
    while (!ending_requested()) {
      FollowedFile file;
      std::optional<int> status = open_log(&file);
      if (status) return *status;
      if (!file.is_open()) continue;
      status = follow(&file);
      if (status) return *status;
    }
    return kExitOk;
  }

 private:
  /// Writes the report's bytes to standard output, noting the last.
  bool write_report(std::string_view text) {
    if (!text.empty()) report_ends_line_ = text.back() == '\n';
    return write_to_stdout(text);
  }

  /// Opens the log, or waits a while for it, leaving `file` closed while it
  /// is not there yet; the exit status when the watch cannot go on.
  std::optional<int> open_log(FollowedFile* file) {
    if (file->open(log_.path)) {
      if (output_id_ && *output_id_ == file->identity()) {
        file->close();
        write_error_message(usage_error_text(kFeedsOnItself));
        return kExitUsageError;
      }
      if (said_missing_) say(&log_, "the log is there now");
      said_missing_ = false;
      return std::nullopt;
    }
    if (!file->may_open_later()) {
      // The message without its line feed, and why.
      say(&log_,
          std::string(kCannotOpen, sizeof kCannotOpen - 2) + " (" + file->open_failure() + ")");
      return kExitFailed;
    }
    watcher_.look_while_missing();
    if (!said_missing_) say(&log_, "waiting for the log, which is not there yet");
    said_missing_ = true;
    first_scan_ = false;  // its lines will be new
    // A new day while the log is awaited: the new day's log is awaited.
    if (log_.follows_days) {
      const std::string today = pc_now().day_code;
      if (day_number_of(today) > day_number_of(log_.day_code)) {
        carried_ = MidnightCarry();
        log_ = WatchedLog::of_day(today, true);
        said_missing_ = false;
        return std::nullopt;
      }
    }
    watcher_.update_metrics(DayMetrics::unread(log_, kLogAwaited), 0);
    wait_ms(kPollMs);
    return std::nullopt;
  }

  /// Reads the log as it stands, then as it grows, until it ends; the exit
  /// status when the watch cannot go on.
  std::optional<int> follow(FollowedFile* file) {
    // Each log starts afresh but for what is carried across midnight.
    DayScan day(line_, log_, carried_, &outputs_, watcher_.silence_end());
    watcher_.begin(log_, file, &day.summary(), carried_, day.units());
    FollowedSource source(file, &watcher_);
    LogReader reader(&source);
    if (first_scan_) watcher_.date_by_the_clock_first();
    const bool complete = day.scan(&reader);
    const bool written = watcher_.hand_on_report();
    watcher_.say_silence_over();
    watcher_.end();
    if (!written) {
      std::fputs(kCannotWrite, stderr);
      return kExitFailed;
    }
    if (ending_requested()) return kExitOk;  // the signal's status is the watch's
    if (!complete) {
      say_message(&log_, kCannotRead);
      return kExitFailed;
    }
    first_scan_ = false;
    go_on_after(source.end(), day.state().entry);
    return std::nullopt;
  }

  /// What follows the end of a log's scan, whose carried entry is `entry`.
  void go_on_after(FollowEnd end, const CarriedEntry& entry) {
    switch (end) {
      case FollowEnd::kNone:
      case FollowEnd::kStopped:
        break;
      case FollowEnd::kTruncated:
        say(&log_, "the log is shorter than what was read: reading it from its beginning");
        carried_ = MidnightCarry();
        break;
      case FollowEnd::kRewritten:
        say(&log_, "the log was written anew: reading it from its beginning");
        carried_ = MidnightCarry();
        break;
      case FollowEnd::kRemoved:
        say(&log_, "the log was removed: waiting for a new one");
        carried_ = MidnightCarry();
        said_missing_ = true;
        break;
      case FollowEnd::kReplaced:
        say(&log_, "the log was replaced: reading the new one from its beginning");
        carried_ = MidnightCarry();
        break;
      case FollowEnd::kNextDay:
        // A last line without a line feed ends its line in the report.
        if (!report_ends_line_) {
          report_.write("\n");
          report_ends_line_ = !watcher_.hand_on_report();
        }
        if (std::optional<WatchedLog> next = watcher_.next_day_log()) {
          carried_ = next->day_code == next_day_code(log_.day_code) ? carried_.after_day(entry)
                                                                    : MidnightCarry();
          log_ = *next;
          say(nullptr, "following " + log_.path);
        }
        break;
    }
  }

  const CommandLine& line_;
  WatchedLog log_;
  RawStdout raw_stdout_;
  ReportBuffer report_;
  RunOutputs outputs_;
  Watcher watcher_;
  MidnightCarry carried_;
  /// Standard output's file, where it is one: a log that is it is refused.
  const std::optional<FileId> output_id_;
  bool report_ends_line_ = true;  ///< The report written so far ends with a line end.
  bool said_missing_ = false;
  bool first_scan_ = true;
};

}  // namespace

int run_watch(const CommandLine& line) {
  catch_ending_signals();
  SilenceCommand command(line.on_silence, line.on_silence_timeout_seconds);
  int status;
  {
    WatchRun watch(line, &command);
    status = watch.run();
  }
  std::fflush(stdout);
  if (command.running()) {
    // The report is complete: its reader sees its end while the command is
    // waited for.
    std::fclose(stdout);
    ending_done();
  }
  command.finish();
  ending_done();
  return ending_requested() ? ending_status() : status;
}
