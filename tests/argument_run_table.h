// Copyright 2026 The gap_report authors.
//
// The argument mode's end-to-end table: a row is a command line, the log it
// reads and where, and the bytes and status the program must end with. Each
// feature's rows are a table of their own (tests/runs/argument_run_*_test.cc);
// argument_run_test.cc runs every row in a scratch working folder.
//
// The same rows run against the Windows build under Wine, with the
// variables of dialogue_run_test.cc (GAP_REPORT_PROGRAM, GAP_REPORT_CRLF).

#ifndef GAP_REPORT_TESTS_ARGUMENT_RUN_TABLE_H_
#define GAP_REPORT_TESTS_ARGUMENT_RUN_TABLE_H_

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"

enum class LogAt {
  kDayPath,        ///< the day's path, ./Log/Log[261221]/EQP_LOG261221.log
  kNamedFile,      ///< logs/old.log in the working folder
  kStandardInput,  ///< a file on standard input
  kPipe,           ///< a pipe on standard input, written as the program reads it
  kNone,           ///< nowhere
  kFolder,         ///< a folder at the day's path
  kUnreadable,     ///< at logs/old.log, a file that opens but fails every read
};

enum class Only { kAny, kPosix, kWindows };

struct ArgCase {
  const char* name;
  std::vector<std::string> args;
  std::string log;
  std::string out;  ///< standard output, as the program writes it
  int status = 0;
  std::string err = "";
  LogAt at = LogAt::kDayPath;
  Only only = Only::kAny;
  Output output = Output::kFile;
  /// What the page written to page.html in the working folder must hold,
  /// each a part of it; none when no page is to be there.
  std::vector<std::string> page = {};
  /// GAP_REPORT_KERNEL for the run; unset when empty.
  std::string kernel = "";
  /// Where LogAt::kNamedFile puts the log, in the working folder.
  std::string log_name = "logs/old.log";
  /// The file of the page that `page` tells of, in the working folder.
  std::string page_name = "page.html";
  /// Files made in the working folder before the run (name, bytes); each must
  /// hold the same bytes after it.
  std::vector<std::pair<std::string, std::string>> files = {};
  /// FIFOs made in the working folder, which nothing reads.
  std::vector<std::string> fifos = {};
  /// Shell commands that set the run's limits before the program starts
  /// ("ulimit -v 7600"); a POSIX shell runs them.
  std::string limits = "";
  /// A folder made under the test's own, named so, as the temporary folder
  /// ($TMPDIR) of the run.
  std::string temporary_folder = "";
  /// Why the row runs on one platform only, where `only` says so.
  std::string only_because = "";
  /// More logs in the working folder: each path and what it holds.
  std::vector<std::pair<std::string, std::string>> more_logs = {};
  /// Standard output is written as bytes on every platform (CSV, JSON Lines).
  bool binary_out = false;
  /// GAP_REPORT_TEST_NOW for the run (yymmdd HH:MM:SS'mmm); unset when empty.
  std::string now = "";
};

inline void PrintTo(const ArgCase& c, std::ostream* os) {
  *os << c.name;
}

/// Runs each row of a table given to it by INSTANTIATE_TEST_SUITE_P.
class ArgumentModeRun : public ::testing::TestWithParam<ArgCase> {};

/// A row's test is named after the row.
inline std::string row_name(const ::testing::TestParamInfo<ArgCase>& info) {
  return info.param.name;
}

/// The log most rows read, at threshold 30: the exact 30 s is no gap,
/// 30.001 s is.
inline std::string log30() {
  return ev("10:00:00'000") + ev("10:00:30'000") + ev("10:01:00'001");
}
/// log30()'s report at threshold 30.
inline std::string report30() {
  return ev("10:01:00'001");
}

/// `line` without its line feed, as a log's last line may be.
inline std::string without_lf(const std::string& line) {
  return line.substr(0, line.size() - 1);
}

/// A reported line of 1.1 MiB, longer than the reader's buffer, without its
/// line feed.
inline std::string huge_line() {
  return "EQP 10:05:00'000 MOTOR RUN OK " + filler(1100 * 1024);
}

/// A refused command line's message on standard error.
inline std::string usage(const std::string& message) {
  return "gap_report: " + message + " (see gap_report --help)\n";
}

/// What a refused threshold is told that a threshold is.
inline std::string threshold_rule() {
  return "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
}

/// A command line refused with `message` before log30() is read.
inline ArgCase refused(const char* name, std::vector<std::string> args,
                       const std::string& message) {
  return ArgCase{name, std::move(args), log30(), "", 2, usage(message)};
}

/// The message that names its log.
inline std::string about(const std::string& path, const std::string& message) {
  return "gap_report: " + path + ": " + message;
}

/// `c` with the fixtures of `change` applied.
inline ArgCase with(ArgCase c, const std::function<void(ArgCase*)>& change) {
  change(&c);
  return c;
}

/// A run over the logs `logs` (paths in the working folder and what each holds).
inline ArgCase over_logs(const char* name, std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> logs, std::string out,
                         int status = 0, std::string err = "") {
  ArgCase c{name, std::move(args), "", std::move(out), status, std::move(err), LogAt::kNone};
  c.more_logs = std::move(logs);
  return c;
}

/// `c`, whose standard output is bytes that no text-mode stream touches.
inline ArgCase as_bytes(ArgCase c) {
  c.binary_out = true;
  return c;
}

#endif  // GAP_REPORT_TESTS_ARGUMENT_RUN_TABLE_H_
