// Copyright 2026 The gap_report authors.

#include "gap_report.h"

int main() {
  return run_gap_report();
}
