// Copyright 2026 The gap_report authors.
//
// What --help and --version write.

#ifndef GAP_REPORT_CLI_HELP_TEXT_H_
#define GAP_REPORT_CLI_HELP_TEXT_H_

#include <string>
#include <string_view>

/// The usage lines, the arguments, the options, the exit statuses and the
/// environment. `slash_help` adds "/?" and writes the log's path with
/// backslashes, as on Windows.
std::string help_text(bool slash_help);

/// "gap_report " and the version, then "kernel: " and `kernel_name`, each
/// line ended by a line feed.
std::string version_text(std::string_view kernel_name);

#endif  // GAP_REPORT_CLI_HELP_TEXT_H_
