// Copyright 2026 The gap_report authors.
//
// The command of --watch --on-silence: run once per silence told of, never
// two at once, and ended, with all it started, once it has run longer than
// its timeout, so that one that hangs mutes no later silence.

#ifndef GAP_REPORT_RUNS_SILENCE_COMMAND_H_
#define GAP_REPORT_RUNS_SILENCE_COMMAND_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/live_platform.h"

/// How long a command may run unless --on-silence-timeout says otherwise.
inline constexpr float kDefaultSilenceCommandTimeoutSeconds = 60;

class SilenceCommand {
 public:
  /// `command` is --on-silence's, none without it.
  SilenceCommand(std::optional<std::string> command, std::optional<float> timeout_seconds);
  ~SilenceCommand() { finish(); }
  SilenceCommand(const SilenceCommand&) = delete;
  SilenceCommand& operator=(const SilenceCommand&) = delete;

  /// Starts the command for a silence told of, its values in `environment`,
  /// unless the command of the silence before still runs; says so then.
  void run(const std::vector<std::pair<std::string, std::string>>& environment);
  /// Tells of the command's end where it failed, and ends it once it has run
  /// longer than its timeout, saying so.
  void look();
  /// Whether the command of a silence still runs.
  bool running() {
    look();
    return started_;
  }
  /// At the end of the watch: a command still running is waited for until
  /// its timeout, then ended.
  void finish();

 private:
  /// The time left before the command's timeout, in milliseconds.
  int64_t ms_left() const;
  void end_too_long();

  std::optional<std::string> command_;
  int64_t timeout_ms_;
  BackgroundCommand process_;
  bool started_ = false;
  int64_t started_at_ms_ = 0;  ///< By monotonic_ms().
};

#endif  // GAP_REPORT_RUNS_SILENCE_COMMAND_H_
