// Copyright 2026 The gap_report authors.

#include <string>
#include <vector>

#include "argument_run.h"
#include "gap_report.h"

int main(int argc, char** argv) {
  // Without arguments the operator's dialogue, as ever; with them a run for scripts.
  if (argc <= 1) return run_gap_report();
  return run_with_arguments(std::vector<std::string>(argv + 1, argv + argc));
}
