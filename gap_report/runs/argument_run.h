// Copyright 2026 The gap_report authors.
//
// A run started with arguments, for scripts: no dialogue and no pause, the
// messages on standard error and an exit status that tells how it went.

#ifndef GAP_REPORT_RUNS_ARGUMENT_RUN_H_
#define GAP_REPORT_RUNS_ARGUMENT_RUN_H_

#include <string>
#include <vector>

/// Runs on the arguments that follow the program's name (at least one) and
/// returns the exit status: 0 when the whole log was read, 1 when it could
/// not be opened or read or the report could not be written, 2 when the
/// command line was refused.
int run_with_arguments(const std::vector<std::string>& args);

#endif  // GAP_REPORT_RUNS_ARGUMENT_RUN_H_
