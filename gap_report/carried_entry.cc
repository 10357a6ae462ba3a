// Copyright 2026 The gap_report authors.

#include "carried_entry.h"

#include <cstring>

#include "usual_line.h"

void CarriedEntry::cut_pending_words() {
  take_other_words(pending_line_, pending_blanks_, &entry_);
  words_pending_ = false;
}

void parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece->text.data());
  if (piece->whole) {
    UsualLine usual;
    if (find_usual_line(line, piece->text.size(), piece->blanks, &usual)) {
      entry->stamp_ms_ = take_time(usual.time, &entry->entry_);
      put_word(line + usual.tail_word_2_start, usual.tail_word_2_size, &entry->entry_.tail_word_2);
      // The line's words lie within its first 59 bytes.
      std::memcpy(entry->pending_line_, line, 32);
      std::memcpy(entry->pending_line_ + 32, line + 32, 32);
      entry->pending_blanks_ = piece->blanks;
      entry->words_pending_ = true;
      return;
    }
    entry->get();
    parse_piece_bytewise(piece->text, &entry->entry_);
    entry->stamp_ms_ = compute_stamp(entry->entry_);
    return;
  }
  entry->get();
  parse_long_piece(log, piece, &entry->entry_);
  entry->stamp_ms_ = compute_stamp(entry->entry_);
}
