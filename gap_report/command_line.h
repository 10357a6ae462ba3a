// Copyright 2026 The gap_report authors.
//
// The tool started from a script: the day, the threshold and the options on
// the command line instead of the dialogue's answers.
//
//   gap_report [OPTIONS] DAY THRESHOLD
//   gap_report [OPTIONS] --log FILE THRESHOLD

#ifndef GAP_REPORT_COMMAND_LINE_H_
#define GAP_REPORT_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The exit statuses of a run started with arguments.
enum ExitStatus {
  kExitLogRead = 0,     ///< the whole log was read, whether or not a line was reported
  kExitFailed = 1,      ///< the log could not be opened or read, the report or page not written
  kExitUsageError = 2,  ///< the command line was refused
};

/// What a command line asks for.
struct CommandLine {
  enum class Action { kReport, kHelp, kVersion };
  Action action = Action::kReport;
  /// The day whose log is read; empty when `log_path` is given.
  std::string day_code;
  /// --log FILE: the log to read instead of the day's; "-" for standard input.
  std::optional<std::string> log_path;
  float threshold_seconds = 0;
  /// --gap: the length of the silence before each reported line is written
  /// in front of it.
  bool show_gap = false;
  /// --per-unit: each unit (a line's first word after the time) is measured
  /// from its own line before.
  bool per_unit = false;
  /// --html FILE: the timeline page of the log is written into FILE too.
  std::optional<std::string> html_path;
};

/// The log path that stands for standard input.
inline constexpr std::string_view kStandardInputPath = "-";

/// Reads the arguments that follow the program's name. `slash_help` makes
/// "/?" ask for the help, as on Windows. Returns false with a one-line message
/// (no line feed) in `*error` that names the refused argument and says what is
/// allowed.
bool parse_command_line(const std::vector<std::string>& args, bool slash_help, CommandLine* line,
                        std::string* error);

/// The usage lines, the arguments, the options, the exit statuses and the
/// environment.
std::string help_text(bool slash_help);

/// "gap_report " and the version, then "kernel: " and `kernel_name`, each
/// line ended by a line feed.
std::string version_text(std::string_view kernel_name);

/// What a refused command line writes on standard error: the program's name,
/// `error` and where to find the help, on one line.
std::string usage_error_text(std::string_view error);

#endif  // GAP_REPORT_COMMAND_LINE_H_
