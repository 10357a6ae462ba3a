// Copyright 2026 The gap_report authors.

#include "scan/carried_entry.h"

#include <algorithm>
#include <cstring>

#include "scan/milliseconds.h"

bool CarriedEntry::take_other_line(LogReader* log, Piece* piece) {
  // A size no word has, to see whether the line put a word after its time.
  constexpr uint8_t kNoWordTaken = 0xFF;
  const uint8_t unit_word_size = entry_.unit_word.size;
  entry_.unit_word.size = kNoWordTaken;
  if (!piece->whole) {
    long_line_start_size_ = std::min(piece->text.size(), kKeptLineStart);
    std::memcpy(long_line_start_, piece->text.data(), long_line_start_size_);
  }
  const bool held_time = piece->whole ? parse_piece_bytewise(piece->text, &entry_)
                                      : parse_long_piece(log, piece, &entry_);
  const bool no_word_taken = entry_.unit_word.size == kNoWordTaken;
  if (no_word_taken) entry_.unit_word.size = unit_word_size;
  time_without_unit_word_ = held_time && no_word_taken;
  stamp_ms_ = stamp_of(entry_);
  if (held_time) {
    last_held_stamp_ms_ = stamp_ms_;
    held_time_ = true;
  }
  return held_time;
}

void CarriedEntry::start_from(int32_t stamp_ms) {
  // The hour rounded down, so that the rest lies within the hour.
  const int32_t hour = stamp_ms >= 0 ? stamp_ms / kMsPerHour : -((-stamp_ms - 1) / kMsPerHour) - 1;
  const int32_t rest = stamp_ms - hour * kMsPerHour;
  entry_ = LogEntry();
  entry_.hour = hour;
  entry_.minute = rest / kMsPerMinute;
  entry_.second = rest / kMsPerSecond % 60;
  entry_.millisecond = rest % kMsPerSecond;
  stamp_ms_ = stamp_of(entry_);
  last_held_stamp_ms_ = 0;
  held_time_ = false;
}
