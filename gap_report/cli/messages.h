// Copyright 2026 The gap_report authors.
//
// The lines the tool says when a run cannot go on, the same in the dialogue
// and in the argument mode.

#ifndef GAP_REPORT_CLI_MESSAGES_H_
#define GAP_REPORT_CLI_MESSAGES_H_

#include <string_view>

/// The log is missing, or is not a regular file.
constexpr char kCannotOpen[] = "Can not open the file !!\n";
/// Reading the log failed part way: the report so far has been written.
constexpr char kCannotRead[] = "Can not read the file !!\n";
/// The report (or the dialogue) could not be written.
constexpr char kCannotWrite[] = "Can not write the report !!\n";
/// The timeline page could not be written (argument mode, --html).
/// Why a report whose standard output is the log it reads is refused.
constexpr char kFeedsOnItself[] =
    "standard output is the log being read (input file is output file); the report would feed on "
    "itself";
constexpr char kCannotWritePage[] = "Can not write the page !!\n";
/// The metrics file could not be written (--metrics).
constexpr char kCannotWriteMetrics[] = "Can not write the metrics !!\n";

/// One of the messages above without its line feed, to be told within a
/// line of its own: "standard input: Can not read the file !!".
inline std::string_view message_line(std::string_view message) {
  if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
  return message;
}

#endif  // GAP_REPORT_CLI_MESSAGES_H_
