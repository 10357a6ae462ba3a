// Copyright 2026 The gap_report authors.

#include "carried_entry.h"

#include <algorithm>
#include <cstring>

bool CarriedEntry::take_other_line(LogReader* log, Piece* piece) {
  // A size no word has, to see whether the line put a word after its time.
  constexpr uint8_t kNoWordTaken = 0xFF;
  const uint8_t unit_word_size = entry_.tail_word_1.size;
  entry_.tail_word_1.size = kNoWordTaken;
  if (!piece->whole) {
    long_line_start_size_ = std::min(piece->text.size(), kKeptLineStart);
    std::memcpy(long_line_start_, piece->text.data(), long_line_start_size_);
  }
  const bool held_time = piece->whole ? parse_piece_bytewise(piece->text, &entry_)
                                      : parse_long_piece(log, piece, &entry_);
  const bool no_word_taken = entry_.tail_word_1.size == kNoWordTaken;
  if (no_word_taken) entry_.tail_word_1.size = unit_word_size;
  time_without_unit_word_ = held_time && no_word_taken;
  stamp_ms_ = compute_stamp(entry_);
  if (held_time) {
    last_held_stamp_ms_ = stamp_ms_;
    held_time_ = true;
  }
  return held_time;
}
