// Copyright 2026 The gap_report authors.
//
// A run that must answer within a time (--check --timeout): once the time has
// passed, a prepared answer is written and the process ends, wherever the run
// stands (in the scan of a huge log, in a read of a pipe that goes on). Each
// platform has its own implementation file; CMakeLists.txt picks one.

#ifndef GAP_REPORT_PLATFORM_DEADLINE_H_
#define GAP_REPORT_PLATFORM_DEADLINE_H_

#include <cstdint>
#include <string>

/// After `ms` milliseconds, unless cancel_deadline() came first, writes
/// `answer` (one line, ending in '\n', written with the platform's line end)
/// on standard output and ends the process with `status`. One deadline at a
/// time, set before anything else is written on standard output.
void set_deadline(int64_t ms, const std::string& answer, int status);

/// From its return on, the deadline no longer ends the process; when it has
/// already begun to, it does not return.
void cancel_deadline();

#endif  // GAP_REPORT_PLATFORM_DEADLINE_H_
