// Copyright 2026 The gap_report authors.

#include <cstdio>
#include <string>
#include <vector>

#include "argument_run.h"
#include "command_line.h"
#include "gap_report.h"
#include "kernels.h"

int main(int argc, char** argv) {
  // The byte kernel, before anything is read: the one GAP_REPORT_KERNEL
  // names, or the fastest the processor has.
  std::string kernel_error;
  const kernels::Kernel* kernel = kernels::choose_kernel_from_environment(&kernel_error);
  if (kernel != nullptr) kernels::use_kernel(*kernel);
  const bool dialogue = argc <= 1;
  if (kernel == nullptr) {
    std::fprintf(stderr, "GAP_REPORT_KERNEL: %s\n", kernel_error.c_str());
    // A script is told by the status; the operator's dialogue goes on with
    // the fastest kernel, and its status stays 0.
    if (!dialogue) return kExitUsageError;
  }
  // Without arguments the operator's dialogue, as ever; with them a run for scripts.
  if (dialogue) return run_gap_report();
  return run_with_arguments(std::vector<std::string>(argv + 1, argv + argc));
}
