// Copyright 2026 The gap_report authors.
//
// How a fuzz target stops on a fault: the fault is named on stderr and the
// process traps, which libFuzzer takes as a crash and keeps the input of.
// Each target defines kFuzzTargetName, the name its messages start with.

#ifndef GAP_REPORT_FUZZ_FUZZ_CHECK_H_
#define GAP_REPORT_FUZZ_FUZZ_CHECK_H_

#include <cstdio>

extern const char kFuzzTargetName[];

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kFuzzTargetName, what);
  std::fflush(stderr);
  __builtin_trap();
}

inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

#endif  // GAP_REPORT_FUZZ_FUZZ_CHECK_H_
