// Copyright 2026 The gap_report authors.

#include "carried_entry.h"

#include <algorithm>
#include <cstring>

bool CarriedEntry::take_other_line(LogReader* log, Piece* piece) {
  if (!piece->whole) {
    long_line_start_size_ = std::min(piece->text.size(), kKeptLineStart);
    std::memcpy(long_line_start_, piece->text.data(), long_line_start_size_);
  }
  const bool held_time = piece->whole ? parse_piece_bytewise(piece->text, &entry_)
                                      : parse_long_piece(log, piece, &entry_);
  stamp_ms_ = stamp_of(entry_);
  if (held_time) {
    last_held_stamp_ms_ = stamp_ms_;
    held_time_ = true;
  }
  return held_time;
}
