// Copyright 2026 The gap_report authors.
//
// Where the argument mode reads a log from: the day's file, another file,
// or standard input read as a stream.

#ifndef GAP_REPORT_LOG_INPUT_H_
#define GAP_REPORT_LOG_INPUT_H_

#include <optional>
#include <string>

#include "command_line.h"
#include "dialogue.h"
#include "live_platform.h"
#include "log_reader.h"
#include "platform.h"
#include "stream_source.h"

/// The log a command line names, open for reading.
struct LogInput {
  LogFile file;
  FlushingInput standard_input;
  TempFileSpool spool;
  StreamSource stream{&standard_input, &spool};

  /// The source of the log `line` names (--log FILE, --log - or DAY); null
  /// when its file cannot be opened.
  LogSource* open(const CommandLine& line) {
    if (line.log_path && *line.log_path == kStandardInputPath) return &stream;
    return file.open(line.log_path ? *line.log_path : build_log_path(line.day_code)) ? &file
                                                                                     : nullptr;
  }
};

#endif  // GAP_REPORT_LOG_INPUT_H_
