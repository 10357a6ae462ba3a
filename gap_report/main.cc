// Copyright 2026 The gap_report authors.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "argument_run.h"
#include "command_line.h"
#include "gap_report.h"
#include "messages.h"
#include "platform.h"

int main(int argc, char** argv) {
  end_on_interrupts();
  hold_standard_streams();
  const std::vector<std::string> args = program_arguments(argc, argv);
  // Without arguments the operator's dialogue, as ever; with them a run for scripts.
  const bool dialogue = args.empty();
  try {
    return dialogue ? run_gap_report() : run_with_arguments(args);
  } catch (const std::bad_alloc&) {
    // Out of memory: the run cannot go on, but it ends with a word.
    std::fputs(kCannotRead, stderr);
    return dialogue ? 0 : kExitFailed;
  }
}
