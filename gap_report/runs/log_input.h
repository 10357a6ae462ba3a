// Copyright 2026 The gap_report authors.
//
// Where the argument mode reads a log from: its file, or standard input read
// as a stream, whose report goes out before the program waits for more.

#ifndef GAP_REPORT_RUNS_LOG_INPUT_H_
#define GAP_REPORT_RUNS_LOG_INPUT_H_

#include <cstdio>
#include <optional>
#include <string>

#include "cli/messages.h"
#include "days/day_log.h"
#include "platform/live_platform.h"
#include "platform/platform.h"
#include "scan/log_reader.h"
#include "scan/report_buffer.h"
#include "scan/stream_source.h"

/// Where a log's bytes come from: its file, or standard input read as a stream.
class OpenLog {
 public:
  /// Opens `log`; false when it cannot be opened.
  bool open(const DayLog& log) {
    if (log.path == kStandardInputPath) {
      source_ = &stream_;
      return !standard_input_closed();
    }
    file_.emplace();
    source_ = &*file_;
    return file_->open(log.path);
  }
  LogSource* source() { return source_; }

  /// What the argument mode says of a log that open() could not open: its
  /// name, the message and why, as in
  /// "gap_report: a.log: Can not open the file !! (no such file)".
  std::string cannot_open_message(const DayLog& log) const {
    return "gap_report: " + log.shown_path() + ": " + cannot_open_reason() + "\n";
  }
  /// The same without the log's name and the line end, as a record tells
  /// it: "Can not open the file !! (no such file)".
  std::string cannot_open_reason() const {
    std::string reason(message_line(kCannotOpen));
    const std::string why = file_ ? file_->open_failure() : std::string("closed");
    if (!why.empty()) reason += " (" + why + ")";
    return reason;
  }

  /// Before standard input waits for more (a pipe, a terminal), `report`
  /// and standard output hand on what they hold. A file never waits.
  void hand_on_before_waiting(ReportBuffer* report) {
    standard_input_.before_wait = [report] {
      report->flush();
      std::fflush(stdout);
    };
  }

 private:
  std::optional<LogFile> file_;
  FlushingInput standard_input_;
  TempFileSpool spool_;
  StreamSource stream_{&standard_input_, &spool_};
  LogSource* source_ = nullptr;
};

#endif  // GAP_REPORT_RUNS_LOG_INPUT_H_
