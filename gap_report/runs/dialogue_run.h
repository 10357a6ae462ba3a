// Copyright 2026 The gap_report authors.
//
// One run of the tool: ask the operator for a day and a threshold, read that
// day's equipment log and write every line that follows a silence longer than
// the threshold.

#ifndef GAP_REPORT_RUNS_DIALOGUE_RUN_H_
#define GAP_REPORT_RUNS_DIALOGUE_RUN_H_

/// The program without arguments: the dialogue, the scan and the pause.
/// Returns the exit status, which is 0 however the run went. When the
/// dialogue or the report cannot be written, it says so on standard error
/// and ends at once, without the pause.
int run_dialogue();

#endif  // GAP_REPORT_RUNS_DIALOGUE_RUN_H_
