// Copyright 2026 The gap_report authors.

#include "runs/silence_command.h"

#include <algorithm>
#include <cstdio>

#include "runs/log_messages.h"

namespace {

/// A number of seconds as it was given: 60, 0.5.
std::string seconds_text(int64_t ms) {
  char text[32];
  // %g leaves out trailing zeros: 60000 gives "60" and 500 gives "0.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000);
  return text;
}

}  // namespace

// The timeout is kept in whole milliseconds, the fraction cut off: 0.5 s becomes 500, and with
// none given the default of 60 s becomes 60000.
SilenceCommand::SilenceCommand(std::optional<std::string> command,
                               std::optional<float> timeout_seconds)
    : command_(std::move(command)),
      timeout_ms_(static_cast<int64_t>(
          static_cast<double>(timeout_seconds.value_or(kDefaultSilenceCommandTimeoutSeconds)) *
          1000)) {}

void SilenceCommand::run(const std::vector<std::pair<std::string, std::string>>& environment) {
  if (!command_) return;
  // Notices a command that has ended or outrun its timeout since the last call; without this,
  // started_ would still be set and block the new start.
  look();
  if (started_) {
    say(nullptr, "--on-silence command still running: not started again");
    return;
  }
  if (!process_.start(*command_, environment)) {
    say(nullptr, "--on-silence command could not be started");
    return;
  }
  started_ = true;
  started_at_ms_ = monotonic_ms();
}

int64_t SilenceCommand::ms_left() const {
  return started_at_ms_ + timeout_ms_ - monotonic_ms();
}

void SilenceCommand::end_too_long() {
  process_.end_all();
  started_ = false;
  say(nullptr, "--on-silence command still running after " + seconds_text(timeout_ms_) +
                   " s: ended, with all it started");
}

void SilenceCommand::look() {
  if (!started_) return;
  // Asked before the timeout, so a command that ended by itself is told of by its exit status,
  // however late that is noticed.
  if (!process_.running()) {
    started_ = false;
    if (process_.status() != 0)
      say(nullptr,
          "--on-silence command ended with exit status " + std::to_string(process_.status()));
    return;
  }
  if (ms_left() < 0) end_too_long();
}

void SilenceCommand::finish() {
  if (!started_) return;
  // Past the timeout ms_left() is negative; the wait is then zero.
  const int64_t left = std::max<int64_t>(ms_left(), 0);
  if (process_.wait_for_end(static_cast<int>(std::min<int64_t>(left, INT32_MAX)))) {
    look();
    return;
  }
  end_too_long();
}
