// Copyright 2026 The gap_report authors.

#include "usual_line.h"

#include "log_reader.h"

void parse_piece(std::string_view piece, LogEntry* entry) {
  // The fast path loads past the line's end: give a short line room for that.
  unsigned char room[kPieceReach] = {};
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  if (piece.size() < sizeof(room)) {
    std::memcpy(room, line, piece.size());
    line = room;
  }
  const uint64_t blanks = kernels::classify_64(line).blanks;
  UsualLine usual;
  if (find_usual_line(line, piece.size(), blanks, &usual)) {
    take_time(usual.time, entry);
    put_word(line + usual.tail_word_2_start, usual.tail_word_2_size, &entry->tail_word_2);
    take_other_words(line, blanks, entry);
    return;
  }
  parse_piece_bytewise(piece, entry);
}
