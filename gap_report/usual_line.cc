// Copyright 2026 The gap_report authors.

#include "usual_line.h"

#include "kernels.h"

bool parse_piece(std::string_view piece, LogEntry* entry) {
  return kernels::active_kernel().parse_line(piece, entry);
}
