// Copyright 2026 The gap_report authors.

#include "carried_entry.h"

#include "kernels.h"

bool CarriedEntry::take_other_line(LogReader* log, Piece* piece) {
  const bool held_time = piece->whole ? parse_piece_bytewise(piece->text, &entry_)
                                      : parse_long_piece(log, piece, &entry_);
  stamp_ms_ = compute_stamp(entry_);
  return held_time;
}

bool parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry) {
  return kernels::active_kernel().parse_piece(log, piece, entry);
}
