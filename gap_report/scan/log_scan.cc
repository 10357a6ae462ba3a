// Copyright 2026 The gap_report authors.

#include "scan/log_scan.h"

#include "scan/kernels/kernels.h"

// The static type of `output` picks the kernel's entry at compile time; the active kernel is asked
// for on each call, and its result returned unchanged.
bool scan_log(LogReader* log, const GapRule& rule, ScanState* state, TextReport* output,
              ScanObserver* observer) {
  return kernels::active_kernel().scan_to_text(log, rule, state, output, observer);
}

bool scan_log(LogReader* log, const GapRule& rule, ScanState* state, SilenceOutput* output,
              ScanObserver* observer) {
  return kernels::active_kernel().scan_to_output(log, rule, state, output, observer);
}
