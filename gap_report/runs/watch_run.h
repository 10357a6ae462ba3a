// Copyright 2026 The gap_report authors.
//
// --watch: the log followed as the equipment writes it. Standard output gets
// the report a run over the finished log would give, each line as soon as
// it is known; standard error tells of a silence while it goes on.

#ifndef GAP_REPORT_RUNS_WATCH_RUN_H_
#define GAP_REPORT_RUNS_WATCH_RUN_H_

struct CommandLine;

/// Runs the watch `line` asks for until an ending signal, and returns the
/// exit status: 130 after an interrupt (143 after SIGTERM), 1 when the log
/// could not be read or the report not written.
int run_watch(const CommandLine& line);

#endif  // GAP_REPORT_RUNS_WATCH_RUN_H_
