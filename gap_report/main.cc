// Copyright 2026 The gap_report authors.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "platform/platform.h"
#include "runs/argument_run.h"
#include "runs/dialogue_run.h"
#include "scan/kernels/kernels.h"

int main(int argc, char** argv) {
  end_on_interrupts();
  hold_standard_streams();
  const std::vector<std::string> args = program_arguments(argc, argv);
  const bool dialogue = args.empty();
  // The byte kernel, before anything is read: the one GAP_REPORT_KERNEL
  // names, or the fastest the processor has.
  std::string kernel_error;
  const kernels::Kernel* kernel = kernels::choose_kernel_from_environment(&kernel_error);
  if (kernel != nullptr) kernels::use_kernel(*kernel);
  if (kernel == nullptr) {
    std::fprintf(stderr, "GAP_REPORT_KERNEL: %s\n", kernel_error.c_str());
    // A script is told by the status; the operator's dialogue goes on with
    // the fastest kernel, and its status stays 0.
    if (!dialogue) return kExitUsageError;
  }
  // Without arguments the operator's dialogue, as ever; with them a run for scripts.
  try {
    return dialogue ? run_dialogue() : run_with_arguments(args);
  } catch (const std::bad_alloc&) {
    // Out of memory: the run cannot go on, but it ends with a word.
    std::fputs(kCannotRead, stderr);
    return dialogue ? 0 : kExitFailed;
  }
}
