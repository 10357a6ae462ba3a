// Copyright 2026 The gap_report authors.
//
// --check: one log's figures as the line of a monitoring check
// (outputs/check_line.h), and its status.

#ifndef GAP_REPORT_RUNS_CHECK_RUN_H_
#define GAP_REPORT_RUNS_CHECK_RUN_H_

struct CommandLine;

/// Runs the check `line` asks for: writes its line on standard output and
/// returns its status (CheckStatus).
int run_check(const CommandLine& line);

#endif  // GAP_REPORT_RUNS_CHECK_RUN_H_
