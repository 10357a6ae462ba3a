// Copyright 2026 The gap_report authors.

#include "usual_line.h"

#include "kernels.h"

void parse_piece(std::string_view piece, LogEntry* entry) {
  kernels::active_kernel().parse_line(piece, entry);
}
